// Popup topic windows run this same page with `topic` and `popup=1` in the address.

const params = () => new URLSearchParams(window.location.search);

export const isPopupWindow = (): boolean => params().has('popup');

/** The topic named in the page address, if any. */
export const topicFromAddress = (): string | null => params().get('topic') || null;
