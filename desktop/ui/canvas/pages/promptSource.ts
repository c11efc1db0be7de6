// The prompt library. This version has no source behind it: every query answers an empty page.

export interface PromptEntry {
  id: string;
  sourceId: string;
  title: string;
  description: string;
  prompt: string;
  coverUrl: string;
  referenceImageUrls: string[];
  preview: string;
  tags: string[];
  category: string;
  githubUrl: string;
  createdAt: string;
  updatedAt: string;
}

export interface PromptPage {
  items: PromptEntry[];
  tags: string[];
  categories: string[];
  total: number;
}

export interface PromptQuery {
  keyword: string;
  tags: string[];
  category: string;
  /** From 1. */
  page: number;
}

export type PromptSource = (query: PromptQuery) => Promise<PromptPage>;

export const emptyPromptSource: PromptSource = async () => ({ items: [], tags: [], categories: [], total: 0 });
