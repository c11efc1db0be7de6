import { useBrandStore } from '../../shell/session';

// The product's own brand answers in a card docked above the composer; other brands inline.
const OWN_BRAND_CODE = 'quillmar';

export const useDockedQuestions = (): boolean => useBrandStore((state) => state.brand.code === OWN_BRAND_CODE);
