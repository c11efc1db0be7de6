// The editor's content model: what a document can hold and which addresses it keeps.
import { CodeBlockLowlight } from '@tiptap/extension-code-block-lowlight';
import Image from '@tiptap/extension-image';
import { TaskItem, TaskList } from '@tiptap/extension-list';
import Mathematics from '@tiptap/extension-mathematics';
import { TableKit } from '@tiptap/extension-table';
import { Placeholder } from '@tiptap/extensions';
import StarterKit from '@tiptap/starter-kit';
import { common, createLowlight } from 'lowlight';
import { isLoadedImageAllowed, isLoadedLinkAllowed } from '../linkRules';

// Images from stored content lose only script-capable sources.
const SafeImage = Image.extend({
  parseHTML() {
    return [{ tag: 'img[src]', getAttrs: (element) => (isLoadedImageAllowed((element as HTMLElement).getAttribute('src')) ? null : false) }];
  },
});

export function documentExtensions() {
  return [
    StarterKit.configure({
      heading: { levels: [1, 2, 3] },
      codeBlock: false,
      link: {
        openOnClick: false,
        autolink: true,
        protocols: ['quillmar'],
        isAllowedUri: (url, ctx) => isLoadedLinkAllowed(url, ctx.defaultValidate),
      },
    }),
    TaskList,
    TaskItem.configure({ nested: true }),
    TableKit.configure({ table: { resizable: true } }),
    SafeImage,
    CodeBlockLowlight.configure({ lowlight: createLowlight(common) }),
    Mathematics,
    Placeholder.configure({ placeholder: '输入 “/” 插入内容块', showOnlyCurrent: true, includeChildren: false }),
  ];
}
