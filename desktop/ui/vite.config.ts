/// <reference types="vitest/config" />
import { cpSync, mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';

// The framework's page library, straight from its TypeScript sources.
const pageLibrary = decodeURIComponent(new URL('../webhost/page/src/', import.meta.url).pathname);

// The dev server injects an inline React refresh preamble that the entry page's own policy
// refuses; dev builds load from http://localhost:1420/ where no host policy applies either.
function dropPagePolicyInDev(): Plugin {
  return {
    name: 'quillmar:drop-page-policy-in-dev',
    apply: 'serve',
    transformIndexHtml: (html) => html.replace(/\s*<meta http-equiv="Content-Security-Policy"[^>]*>/, ''),
  };
}

// The mini-apps are plain pages run in app frames; they are copied as they are (no HTML
// transform), so the asset generator hashes exactly the inline script each one carries.
function copyMiniApps(): Plugin {
  return {
    name: 'quillmar:copy-mini-apps',
    apply: 'build',
    writeBundle(options) {
      const source = decodeURIComponent(new URL('./miniapps/', import.meta.url).pathname);
      cpSync(source, `${options.dir}/apps`, { recursive: true, filter: (path) => !path.endsWith('.test.ts') });
    },
  };
}

// Runner pages (runner/pages.mjs), written as they are so the asset generator hashes exactly the
// inline scripts each one carries.
function writeRunnerPages(): Plugin {
  return {
    name: 'quillmar:write-runner-pages',
    apply: 'build',
    async writeBundle(options) {
      const { runnerPages } = await import('./runner/pages.mjs');
      for (const [path, text] of Object.entries(runnerPages())) {
        mkdirSync(dirname(`${options.dir}/${path}`), { recursive: true });
        writeFileSync(`${options.dir}/${path}`, text);
      }
    },
  };
}

export default defineConfig({
  base: './',
  plugins: [react(), tailwindcss(), dropPagePolicyInDev(), copyMiniApps(), writeRunnerPages()],
  resolve: {
    // exact match only: the library's plug-in entries ('@pollux/page/dialog', …) resolve through its exports
    alias: [{ find: /^@pollux\/page$/, replacement: pageLibrary }],
  },
  build: {
    // the host's policy takes fonts only from the app itself, never as data: addresses
    assetsInlineLimit: (file) => (/\.(woff2?|ttf|otf|eot)$/.test(file) ? false : undefined),
    outDir: '../dist',
    emptyOutDir: true,
  },
  server: {
    port: 1420,
    strictPort: true,
  },
  test: {
    environment: 'jsdom',
    setupFiles: ['./vitest.setup.ts'],
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['**/node_modules/**'],
    passWithNoTests: true,
    // a full parallel run queues every cold import behind one transform pipeline, so heavy lazy
    // modules can take many seconds to arrive; this guards hangs only
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
