// What the insert menu and the selection toolbar do to the editor.
import type { Editor } from '@tiptap/react';
import { dialogs } from '../../../shell/state';
import { isPromptImageAllowed, isPromptLinkAllowed } from '../linkRules';
import type { SlashKey } from '../slashMenu';

const refuse = (title: string, message: string) => dialogs.alert(title, message);

async function insertImage(editor: Editor) {
  const src = (await dialogs.prompt('图片地址 URL'))?.trim();
  if (!src) return;
  if (!isPromptImageAllowed(src)) return refuse('图片地址 URL', '仅支持 http、https 或 data:image 图片地址。');
  editor.chain().focus().setImage({ src }).run();
}

async function insertFormula(editor: Editor) {
  const latex = (await dialogs.prompt('输入 LaTeX 公式', 'e = mc^2'))?.trim();
  if (!latex) return;
  editor.chain().focus().insertBlockMath({ latex }).run();
}

export function runSlash(editor: Editor, key: SlashKey): void | Promise<void> {
  const chain = () => editor.chain().focus();
  switch (key) {
    case 'h1':
    case 'h2':
    case 'h3':
      chain().toggleHeading({ level: Number(key[1]) as 1 | 2 | 3 }).run();
      return;
    case 'tl':
      chain().toggleTaskList().run();
      return;
    case 'ul':
      chain().toggleBulletList().run();
      return;
    case 'ol':
      chain().toggleOrderedList().run();
      return;
    case 'hr':
      chain().setHorizontalRule().run();
      return;
    case 'table':
      chain().insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run();
      return;
    case 'codeblock':
      chain().toggleCodeBlock().run();
      return;
    case 'image':
      return insertImage(editor);
    case 'tex':
      return insertFormula(editor);
  }
}

/** The link prompt: empty removes the link over its whole range, cancel does nothing. */
export async function editLink(editor: Editor): Promise<void> {
  const current = (editor.getAttributes('link').href as string | undefined) ?? '';
  const answer = await dialogs.prompt('链接地址 URL', current);
  if (answer === null) return;
  const href = answer.trim();
  if (!href) {
    editor.chain().focus().extendMarkRange('link').unsetLink().run();
    return;
  }
  if (!isPromptLinkAllowed(href)) return refuse('链接地址 URL', '仅支持 http、https、mailto 或 quillmar 链接。');
  editor.chain().focus().extendMarkRange('link').setLink({ href }).run();
}
