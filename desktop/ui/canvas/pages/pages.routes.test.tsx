import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { Route, Router, Switch } from 'wouter';
import { memoryLocation } from 'wouter/memory-location';
import type { CanvasDevice } from '../documents/canvasDevice';
import { loadCanvasStore, useCanvasDeviceForTests, useCanvasStore } from '../documents/canvasStore';
import CanvasRoute from './CanvasRoute';
import NotFound from './NotFound';
import PromptCentrePage from './PromptCentrePage';

const emptyDevice: CanvasDevice = {
  list: async () => [],
  get: async () => null,
  put: async () => {},
  remove: async () => {},
  readTemplates: async () => ({ found: false }),
  writeTemplates: async () => {},
};

function renderAt(path: string) {
  const location = memoryLocation({ path, record: true });
  render(
    <Router hook={location.hook} searchHook={location.searchHook}>
      <Switch>
        <Route path="/canvas" component={CanvasRoute} />
        <Route path="/canvas/:id">{(params) => <p>editor {params.id}</p>}</Route>
        <Route path="/prompts" component={PromptCentrePage} />
        <Route path="/">{() => <p>landing</p>}</Route>
        <Route component={NotFound} />
      </Switch>
    </Router>,
  );
  return location;
}

afterEach(() => {
  cleanup();
  useCanvasDeviceForTests(null);
});

describe('canvas area pages', () => {
  it('"/prompts" with the empty source counts nothing and says so', async () => {
    renderAt('/prompts');
    await act(async () => {});
    expect(screen.getByText('当前共 0 条提示词')).toBeTruthy();
    expect(screen.getByText('没有找到匹配的提示词')).toBeTruthy();
  });

  it('an unknown address shows 404 and leads home', () => {
    const location = renderAt('/nowhere');
    expect(screen.getByText('页面不存在')).toBeTruthy();
    fireEvent.click(screen.getByText('返回首页'));
    expect(location.history.at(-1)).toBe('/');
  });

  it('"/canvas?mode=recent" without canvases waits for the store, then makes 无限画布 1 and replaces the route', async () => {
    useCanvasDeviceForTests(emptyDevice, 'u');
    useCanvasStore.setState({ hydrated: false, loadError: false, source: null, projects: [], templates: [] });
    const location = renderAt('/canvas?mode=recent');
    expect(screen.getByText('正在打开画布...')).toBeTruthy();
    await act(() => loadCanvasStore());
    const [created] = useCanvasStore.getState().projects;
    expect(created.title).toBe('无限画布 1');
    expect(location.history).toEqual([`/canvas/${created.id}?mode=recent`]);
  });
});
