// Our own drawings for the payment dialog.

export function WeChatPayMark() {
  return (
    <svg aria-hidden width="20" height="20" viewBox="0 0 20 20">
      <circle cx="10" cy="10" r="10" fill="#1AAD19" />
      <path d="M5.5 10.5l3 3 6-6.5" stroke="#fff" strokeWidth="2" fill="none" strokeLinecap="round" strokeLinejoin="round" />
    </svg>
  );
}

export function PaymentOutcomePicture({ ok }: { ok: boolean }) {
  return (
    <svg aria-hidden width="64" height="64" viewBox="0 0 64 64">
      <circle cx="32" cy="32" r="30" fill={ok ? '#10b981' : '#ef4444'} opacity="0.15" />
      <circle cx="32" cy="32" r="22" fill={ok ? '#10b981' : '#ef4444'} />
      {ok ? (
        <path d="M22 33l7 7 13-15" stroke="#fff" strokeWidth="4" fill="none" strokeLinecap="round" strokeLinejoin="round" />
      ) : (
        <path d="M24 24l16 16M40 24L24 40" stroke="#fff" strokeWidth="4" strokeLinecap="round" />
      )}
    </svg>
  );
}
