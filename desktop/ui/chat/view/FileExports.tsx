import { useEffect, useState } from 'react';
import { exportDeviceFile } from '../../shared/files/exportDownload';
import { fileRawUrl } from '../../shell/api';
import { fileRecord, type FileRecord } from './fileReferences';
import { VideoTile } from './VideoTile';

const TEXT = { title: '导出文件', download: (name: string) => `下载 ${name}` };

function useRecords(ids: string[]): FileRecord[] {
  const [found, setFound] = useState<FileRecord[]>([]);
  const key = ids.join(' ');
  useEffect(() => {
    let live = true;
    void Promise.all(key.split(' ').filter(Boolean).map(fileRecord)).then((list) => {
      if (live) setFound(list.filter((record): record is FileRecord => record !== null));
    });
    return () => {
      live = false;
    };
  }, [key]);
  return found;
}

export function FileExports({ ids }: { ids: string[] }) {
  const records = useRecords(ids);
  if (records.length === 0) return null;
  const images = records.filter((record) => record.mime.startsWith('image/'));
  const videos = records.filter((record) => record.mime.startsWith('video/'));
  const others = records.filter((record) => !images.includes(record) && !videos.includes(record));
  return (
    <div className="my-2" data-file-exports="">
      {images.length > 0 && (
        <div className="grid max-w-md grid-cols-2 gap-2">
          {images.map((record) => (
            <img key={record.id} src={fileRawUrl(record.id)} alt={record.name} referrerPolicy="no-referrer" className="rounded" />
          ))}
        </div>
      )}
      {videos.map((record) => (
        <VideoTile key={record.id} source={`file:${record.id}`} name={record.name} />
      ))}
      {others.length > 0 && (
        <>
          <div className="text-xs text-zinc-500">{TEXT.title}</div>
          <div className="flex flex-wrap gap-2">
            {others.map((record) => (
              <button key={record.id} type="button" className="rounded border border-zinc-300 px-2 py-0.5 text-sm dark:border-zinc-600" onClick={() => void exportDeviceFile(record)}>
                {TEXT.download(record.name)}
              </button>
            ))}
          </div>
        </>
      )}
    </div>
  );
}
