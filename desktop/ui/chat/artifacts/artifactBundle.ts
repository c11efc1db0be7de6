// What runs inside the artifact runner frame. `startArtifact` crosses into the frame as source
// text, so it is self-contained: no imports, no outer names. Diagram and component pages carry
// their libraries inlined (mermaid; React 18 with Babel) as page globals.

export const ARTIFACT_FLAGS = 'allow-scripts allow-pointer-lock allow-modals allow-popups';

/** The runner page each language runs in. */
export function artifactPage(language: string): 'index' | 'mermaid' | 'react' {
  if (language === 'mermaid') return 'mermaid';
  if (language === 'react' || language === 'jsx' || language === 'tsx') return 'react';
  return 'index';
}

export function startArtifact(port: MessagePort): void {
  const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));
  const page = (style: string): HTMLElement => {
    const root = document.createElement('div');
    root.setAttribute('style', style);
    document.body.setAttribute('style', 'margin:0;background:#fff;color:#111');
    document.body.replaceChildren(root);
    return root;
  };

  const writeDocument = (language: string, code: string) => {
    const text =
      language === 'svg'
        ? '<!doctype html><html><head><meta charset="utf-8"><style>html,body{margin:0;height:100%;background:#fff}body{display:flex;align-items:center;justify-content:center}body>svg{max-width:100%;max-height:100%}</style></head><body>' +
          code +
          '</body></html>'
        : code;
    document.open();
    document.write(text);
    document.close();
  };

  const drawMermaid = (code: string) => {
    const root = page('min-height:100vh;display:flex;align-items:center;justify-content:center;padding:12px;box-sizing:border-box');
    const fail = (error: unknown) => {
      root.textContent = 'Mermaid 加载失败: ' + messageOf(error);
    };
    try {
      const mermaid = (window as unknown as { mermaid?: { initialize(o: object): void; render(id: string, code: string): Promise<{ svg: string }> } }).mermaid;
      if (!mermaid) throw new Error('mermaid is not loaded');
      mermaid.initialize({ startOnLoad: false, securityLevel: 'strict' });
      mermaid.render('artifact-diagram', code).then(({ svg }) => {
        root.innerHTML = svg;
      }, fail);
    } catch (error) {
      fail(error);
    }
  };

  const runComponent = (language: string, code: string) => {
    const root = page('min-height:100vh');
    const globals = window as unknown as Record<string, any>;
    const React = globals.React;
    const ReactDOM = globals.ReactDOM;
    try {
      const compiled: string = globals.Babel.transform(code, {
        presets: ['react', 'typescript'],
        plugins: ['transform-modules-commonjs'],
        filename: language === 'tsx' ? 'artifact.tsx' : 'artifact.jsx',
      }).code;
      const modules: Record<string, unknown> = { react: React, 'react-dom': ReactDOM, 'react-dom/client': ReactDOM };
      const load = (name: string) => {
        if (name in modules) return modules[name];
        throw new Error('cannot import ' + name);
      };
      const module = { exports: {} as Record<string, unknown> };
      const found = new Function(
        'require',
        'module',
        'exports',
        'React',
        'ReactDOM',
        compiled + '\n;return typeof App !== "undefined" ? App : typeof Component !== "undefined" ? Component : null;',
      )(load, module, module.exports, React, ReactDOM);
      if (!found) {
        root.textContent = '未找到 App 组件';
        return;
      }
      class Boundary extends React.Component {
        constructor(props: object) {
          super(props);
          this.state = { error: null };
        }
        static getDerivedStateFromError(error: unknown) {
          return { error };
        }
        render() {
          return this.state.error ? '渲染错误: ' + messageOf(this.state.error) : this.props.children;
        }
      }
      ReactDOM.createRoot(root).render(React.createElement(Boundary, null, React.createElement(found)));
    } catch (error) {
      root.textContent = '渲染错误: ' + messageOf(error);
    }
  };

  port.onmessage = (event: MessageEvent) => {
    const data = event.data as { type?: string; language?: string; code?: string } | null;
    if (!data || data.type !== 'artifact' || typeof data.code !== 'string') return;
    port.onmessage = null;
    const language = String(data.language);
    if (language === 'mermaid') drawMermaid(data.code);
    else if (language === 'react' || language === 'jsx' || language === 'tsx') runComponent(language, data.code);
    else writeDocument(language, data.code);
  };
}
