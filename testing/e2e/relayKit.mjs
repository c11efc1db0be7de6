// Signing in over the hub relay: the device base is the relay path and the hub token rides along.

export async function hubToken(h) {
  const reply = await fetch(`${h.fake.url}/api/login`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ username: 'admin', password: 'secret' }),
  });
  return (await reply.json()).token;
}

/** A `beforeLoad` for `h.open` that stores a relay session for device `dev1`. */
export async function relaySession(h) {
  const token = await hubToken(h);
  return ({ context }) =>
    context.addInitScript(
      ({ base, mc }) => {
        try {
          localStorage.setItem('device.apiBase', base);
          localStorage.setItem('device.relay', '1');
          localStorage.setItem('device.id', 'dev1');
          localStorage.setItem('mc.token', mc);
        } catch {
          // frames without storage
        }
      },
      { base: `${h.fake.url}/api/relay/dev1`, mc: token },
    );
}
