export { QuestionForm, type QuestionFormProps, type FormVariant } from './QuestionForm';
export { ReplyQuestion, DockedQuestion, useDockedQuestion } from './ReplyQuestion';
export { useDockedQuestions } from './ownBrand';
export type { AnswerTexts } from './answers';
export { FORM_TEXT } from './texts';
