/** The text of a failure, for the "…失败：{message}" lines. */
export const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error ?? ''));
