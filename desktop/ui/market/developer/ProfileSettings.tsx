// "档案设置": what the community shows of the developer.
import { useState } from 'react';
import { api, markStale } from '../../shell/api';
import { dialogs, notices } from '../../shell/state';
import { errorText } from '../errorText';
import { fieldClass, plainButton, primaryButton } from '../ui/buttons';
import { CroppedImageInput } from '../ui/CroppedImageInput';
import type { DevProfile } from './DeveloperGate';

const TYPES: Record<string, string> = { personal: '个人', enterprise: '企业', official: '官方' };

export function ProfileSettings({ profile }: { profile: DevProfile }) {
  const [name, setName] = useState(profile.display_name ?? '');
  const [bio, setBio] = useState(profile.bio ?? '');
  const [links, setLinks] = useState(profile.links ?? '');
  const [avatar, setAvatar] = useState(profile.avatar ?? '');
  const [busy, setBusy] = useState(false);
  const save = async () => {
    setBusy(true);
    try {
      const reply = await api.market.dev.updateProfile({ display_name: name.trim(), bio: bio.trim(), links: links.trim(), avatar });
      if (!reply.success) return void (await dialogs.alert('保存失败', reply.message || '保存失败，请稍后重试。'));
      notices.success('已保存', '档案已更新。');
      await markStale('market-dev-me');
    } catch (error) {
      await dialogs.alert('保存失败', errorText(error) || '保存失败，请稍后重试。');
    } finally {
      setBusy(false);
    }
  };
  return (
    <div className="flex max-w-2xl flex-col gap-4 p-6">
      <div className="flex items-center gap-3">
        {/^(data:image\/|https?:\/\/)/i.test(avatar) ? (
          <img src={avatar} alt="" referrerPolicy="no-referrer" data-testid="profile-avatar" className="h-16 w-16 rounded-full object-cover" />
        ) : (
          <span data-testid="profile-avatar" className="flex h-16 w-16 items-center justify-center rounded-full bg-muted text-xl text-foreground">
            {(name.trim() || profile.namespace || '?').slice(0, 1).toUpperCase()}
          </span>
        )}
        <CroppedImageInput what="头像" reclampOnZoom testId="profile-avatar-file" onPicked={setAvatar}>
          {(open) => (
            <button type="button" className={plainButton} onClick={open}>
              更换头像
            </button>
          )}
        </CroppedImageInput>
      </div>
      <section className="flex flex-col gap-2">
        <h3 className="text-base font-semibold text-foreground">对外展示</h3>
        <p className="text-xs text-muted-foreground">这些信息会展示在社区项目页面中。</p>
        <label className="flex flex-col gap-1 text-sm">
          显示名
          <input className={fieldClass} value={name} onChange={(event) => setName(event.target.value)} />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          简介
          <textarea className={fieldClass} value={bio} onChange={(event) => setBio(event.target.value)} />
        </label>
        <label className="flex flex-col gap-1 text-sm">
          个人/官网链接
          <input className={fieldClass} placeholder="https://..." value={links} onChange={(event) => setLinks(event.target.value)} />
        </label>
      </section>
      <section className="flex flex-col gap-2">
        <h3 className="text-base font-semibold text-foreground">身份信息</h3>
        <p className="text-xs text-muted-foreground">身份资料由平台审核确定。</p>
        <label className="flex flex-col gap-1 text-sm">
          开发者类型
          <input className={fieldClass} readOnly value={TYPES[profile.type ?? ''] ?? ''} title="如需变更请联系管理员" />
          <span className="text-xs text-muted-foreground">如需变更请联系管理员</span>
        </label>
        <label className="flex flex-col gap-1 text-sm">
          Namespace（不可修改）
          <input className={fieldClass} readOnly value={profile.namespace ?? ''} />
        </label>
      </section>
      <section className="flex flex-col gap-1">
        <h3 className="text-base font-semibold text-foreground">开发配置</h3>
        <p className="text-sm text-muted-foreground">
          在「账号设置 → 访问令牌」创建个人访问令牌，脚本请求时以请求头 Authorization 携带令牌、以 New-Api-User 携带你的用户 ID，即可像本页一样调用 /api/market/dev/ 接口。
        </p>
      </section>
      <button type="button" className={`${primaryButton} self-start`} disabled={busy} onClick={() => void save()}>
        保存更改
      </button>
    </div>
  );
}
