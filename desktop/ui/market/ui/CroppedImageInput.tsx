// A picture chosen from disk and cropped to 128 × 128 before it is handed on as a JPEG data URL.
import { useRef, useState, type ReactNode } from 'react';
import { ImageCropper, type CropperProps } from './ImageCropper';

interface CroppedImageInputProps extends Pick<CropperProps, 'what' | 'reclampOnZoom'> {
  testId: string;
  onPicked(dataUrl: string): void;
  /** What opens the file chooser. */
  children(open: () => void): ReactNode;
}

export function CroppedImageInput({ what, reclampOnZoom, testId, onPicked, children }: CroppedImageInputProps) {
  const [cropping, setCropping] = useState<File | null>(null);
  const picker = useRef<HTMLInputElement>(null);
  return (
    <>
      {children(() => picker.current?.click())}
      <input
        ref={picker}
        type="file"
        accept="image/*"
        hidden
        data-testid={testId}
        onChange={(event) => {
          const file = event.target.files?.[0];
          event.target.value = '';
          if (file) setCropping(file);
        }}
      />
      {cropping && (
        <ImageCropper
          file={cropping}
          what={what}
          reclampOnZoom={reclampOnZoom}
          onCancel={() => setCropping(null)}
          onDone={(dataUrl) => {
            setCropping(null);
            onPicked(dataUrl);
          }}
        />
      )}
    </>
  );
}
