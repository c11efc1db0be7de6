// Putting a file straight into object storage at a signed address: the file itself is sent (the
// browser streams it), with progress, without credentials or any device or hub header.

export interface SignedUpload {
  upload_url: string;
  content_type?: string;
  object_url: string;
}

export class UploadFailed extends Error {}

/** Resolves when storage answered 2xx; `onProgress` gets whole percentages. */
export function putToStorage(file: Blob, target: SignedUpload, fallbackType: string, onProgress: (percent: number) => void): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('PUT', target.upload_url);
    request.withCredentials = false;
    request.setRequestHeader('Content-Type', target.content_type || fallbackType);
    request.upload.onprogress = (event) => {
      if (event.lengthComputable && event.total > 0) onProgress(Math.floor((event.loaded / event.total) * 100));
    };
    request.onload = () => {
      if (request.status >= 200 && request.status < 300) resolve();
      else reject(new UploadFailed(`上传 OSS 失败：HTTP ${request.status}`));
    };
    request.onerror = () => reject(new UploadFailed('上传 OSS 失败：网络错误（检查桶 CORS）'));
    request.send(file);
  });
}

/** A charge item's price: a number above 0 (yuan per use), or null. */
export function chargePrice(text: string): number | null {
  const price = Number(text.trim());
  return text.trim() !== '' && Number.isFinite(price) && price > 0 ? price : null;
}
