import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import MarketMarkdown from './MarketMarkdown';

afterEach(cleanup);

const draw = (text: string) => render(<MarketMarkdown text={text} />).container;

describe('market markdown', () => {
  it('renders neither a script tag nor a javascript: link', () => {
    const view = draw('# 技能\n\n<script>alert(1)</script>\n\n[点我](javascript:alert(1)) [官网](https://a.test/x)');
    expect(view.querySelector('script')).toBeNull();
    const links = Array.from(view.querySelectorAll('a'));
    expect(links.map((a) => a.getAttribute('href'))).toEqual(['https://a.test/x']);
    expect(links[0].getAttribute('rel')).toBe('noopener noreferrer');
    expect(view.innerHTML).not.toContain('javascript:');
  });

  it('keeps web and inline images without a referrer and drops app and file links', () => {
    const view = draw('![a](https://a.test/a.png) ![b](data:image/png;base64,AA) ![c](file:abc) [d](/app/x/) [e](file:abc)');
    const images = Array.from(view.querySelectorAll('img'));
    expect(images.map((img) => img.getAttribute('src'))).toEqual(['https://a.test/a.png', 'data:image/png;base64,AA']);
    expect(images.every((img) => img.getAttribute('referrerpolicy') === 'no-referrer')).toBe(true);
    expect(view.querySelectorAll('a')).toHaveLength(0);
  });
});
