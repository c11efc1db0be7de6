export const SHEET_TEXTS = {
  tooLarge: '文件内容过大，暂不支持在此预览，请下载原文件查看。',
  timedOut: '表格读取超时',
  unreadable: '无法读取表格内容',
} as const;
