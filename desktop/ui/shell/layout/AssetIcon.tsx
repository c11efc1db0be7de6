import type { CSSProperties } from 'react';

/**
 * A line icon shipped with the interface, painted in the current text colour: the file is the
 * mask, so one drawing serves both themes.
 */
export function AssetIcon({ src, size = 16, className = '' }: { src: string; size?: number; className?: string }) {
  const mask = `url("${src}") center / contain no-repeat`;
  const style: CSSProperties = { width: size, height: size, mask, WebkitMask: mask };
  return <span aria-hidden="true" data-icon={src} className={`inline-block shrink-0 bg-current ${className}`} style={style} />;
}

export const loginIcon = (name: string) => `/login-icons/${name}.svg`;
export const sidebarIcon = (name: string) => `/sidebar-icons/${name}.svg`;
