export * from './question';
export { normalizeQuestion, type RawQuestion } from './normalize';
export { readInterrupt, type InterruptQuestions } from './interrupt';
export { extractAskUser, type AskUserExtraction } from './askUser';
export { detectTrailingQuestions, type TrailingQuestions } from './trailingQuestions';
export { readAnswers, writeAnswers, type AnsweredQuestion, type AnswerPart } from './bulletForm';
export { bindAccountGuide, isPlanConfirmation, isVoiceOverChoice, prerequisiteRetryAnswer } from './markers';
export { reflowText } from './reflow';
