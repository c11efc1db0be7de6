export const MARKDOWN_TEXT = {
  copy: '复制',
  copied: '已复制',
  code: 'code',
  copyTextTitle: (count: number) => `文案 · ${count} 字`,
  copyText: '复制文案',
  previewFile: (name: string) => `预览 ${name}`,
  openFile: '打开',
  openFileTitle: '在新窗口打开文件',
  appMissing: '这个应用还没装，去应用市场装上后再打开',
} as const;

