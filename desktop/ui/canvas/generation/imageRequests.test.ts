// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { defaultConfig } from '../ai/defaults';
import type { RequestConfig } from '../ai/models';
import { geminiImageRequest, imageGenerationRequest, openAiEditRequest } from './imageRequests';
import { numberedReferencePrompt, withSystemPrompt } from './prompts';

const PNG = 'data:image/png;base64,iVBORw0KGgo=';
const JPEG = 'data:image/jpeg;base64,/9j/4AA=';
const config = (patch: Partial<RequestConfig> = {}): RequestConfig => ({
  ...defaultConfig(),
  model: 'gpt-image-2',
  baseUrl: 'http://127.0.0.1:9',
  apiKey: 'sk-k',
  apiFormat: 'openai',
  ...patch,
});

describe('image request shapes', () => {
  it('generation: JSON with the value rules, key only in Authorization', () => {
    const request = imageGenerationRequest(config({ count: '40', quality: '2k', size: '16:9', background: 'Transparent' }), 'p');
    expect(request.url).toBe('http://127.0.0.1:9/v1/images/generations');
    expect(request.init.headers).toEqual({ Authorization: 'Bearer sk-k', 'Content-Type': 'application/json' });
    expect(JSON.parse(request.init.body as string)).toEqual({
      model: 'gpt-image-2',
      prompt: 'p',
      n: 15,
      quality: 'medium',
      size: '2720x1536',
      background: 'transparent',
      response_format: 'b64_json',
      output_format: 'png',
    });
  });

  it('Ark edit: the references as data URLs in `image`', () => {
    const request = imageGenerationRequest(config({ baseUrl: 'http://127.0.0.1:9/api/v3', quality: 'auto', size: 'auto' }), 'p', {}, [PNG]);
    expect(request.url).toBe('http://127.0.0.1:9/api/v3/images/generations');
    expect(JSON.parse(request.init.body as string)).toMatchObject({ n: 1, image: [PNG] });
    expect(JSON.parse(request.init.body as string)).not.toHaveProperty('size');
  });

  it('a bad size fails before anything is built', () => {
    expect(() => imageGenerationRequest(config({ size: '5:1' }), 'p')).toThrow('图像宽高比不能超过 3:1，请调整尺寸');
  });

  it('OpenAI edit: a multipart form with one image per reference and the mask', async () => {
    const request = openAiEditRequest(config({ size: '1024x1024' }), 'p', [{ dataUrl: PNG, name: 'a.png' }, { dataUrl: JPEG }], { dataUrl: PNG });
    expect(request.url).toBe('http://127.0.0.1:9/v1/images/edits');
    expect(request.init.headers).toEqual({ Authorization: 'Bearer sk-k' });
    const form = request.init.body as FormData;
    const images = form.getAll('image') as File[];
    expect(images.map((file) => [file.name, file.type])).toEqual([
      ['a.png', 'image/png'],
      ['reference.png', 'image/jpeg'],
    ]);
    expect((form.get('mask') as File).type).toBe('image/png');
    expect([form.get('n'), form.get('size'), form.get('response_format'), form.get('output_format')]).toEqual(['1', '1024x1024', 'b64_json', 'png']);
  });

  it('Gemini: inline data and file data, the ratio snapped and the size for newer models', () => {
    const request = geminiImageRequest(
      config({ model: 'models/gemini-3-image', baseUrl: 'http://127.0.0.1:9', size: '1920x1080', quality: 'high', systemPrompt: ' s ' }),
      'p',
      [PNG, 'http://127.0.0.1:9/x.png'],
    );
    expect(request.url).toBe('http://127.0.0.1:9/v1beta/models/gemini-3-image:generateContent');
    expect(request.init.headers).toEqual({ 'x-goog-api-key': 'sk-k', 'Content-Type': 'application/json' });
    expect(JSON.parse(request.init.body as string)).toEqual({
      contents: [
        {
          role: 'user',
          parts: [
            { text: 'p' },
            { inlineData: { mimeType: 'image/png', data: 'iVBORw0KGgo=' } },
            { fileData: { fileUri: 'http://127.0.0.1:9/x.png', mimeType: 'image/png' } },
          ],
        },
      ],
      systemInstruction: { parts: [{ text: 's' }] },
      generationConfig: { responseModalities: ['TEXT', 'IMAGE'], responseFormat: { image: { aspectRatio: '16:9', imageSize: '4K' } } },
    });
  });

  it('Gemini without size or newer model says nothing about the image', () => {
    const body = JSON.parse(geminiImageRequest(config({ model: 'gemini-2', size: 'auto' }), 'p').init.body as string);
    expect(body.generationConfig).toEqual({ responseModalities: ['TEXT', 'IMAGE'] });
  });
});

describe('prompts', () => {
  it.each([
    ['p', '', 'p'],
    ['p', '  导演 ', '导演\n\np'],
  ])('%j with system %j', (prompt, system, expected) => expect(withSystemPrompt(prompt, system)).toBe(expected));

  it('numbers references', () => {
    expect(numberedReferencePrompt(' 换背景 ', 2)).toBe('参考图片编号：图片1、图片2。请按这些编号理解提示词中的图片引用。\n\n换背景');
  });
});
