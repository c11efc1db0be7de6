import { FrameMeter } from './backgroundMode';

const VERTEX = `#version 300 es
in vec2 a_pos;
void main() { gl_Position = vec4(a_pos, 0.0, 1.0); }`;

const FRAGMENT = `#version 300 es
precision mediump float;
uniform vec2 u_res;
uniform float u_time;
uniform vec2 u_pointer;
uniform vec3 u_a;
uniform vec3 u_b;
uniform vec3 u_c;
out vec4 color;
void main() {
  vec2 uv = gl_FragCoord.xy / u_res;
  vec2 p = uv - 0.5 - (u_pointer - 0.5) * 0.08;
  float t = u_time * 0.05;
  float angle = atan(p.y, p.x) + t + length(p) * 3.0;
  float wave = 0.5 + 0.5 * sin(angle * 2.0 + sin(t * 1.7 + p.x * 4.0));
  float glow = 0.5 + 0.5 * cos(length(p) * 5.0 - t * 2.0);
  vec3 mixed = mix(mix(u_a, u_b, wave), u_c, glow * 0.45);
  color = vec4(mixed, 1.0);
}`;

export const SWIRL_COLORS = {
  light: ['#E2F1FC', '#FFFFFF', '#9BD1E7'],
  dark: ['#08111C', '#162846', '#101C32'],
} as const;

const rgb = (hex: string) => [1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16) / 255) as [number, number, number];

function program(gl: WebGL2RenderingContext): WebGLProgram | null {
  const made = gl.createProgram();
  for (const [type, source] of [
    [gl.VERTEX_SHADER, VERTEX],
    [gl.FRAGMENT_SHADER, FRAGMENT],
  ] as const) {
    const shader = gl.createShader(type);
    if (!shader || !made) return null;
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) return null;
    gl.attachShader(made, shader);
  }
  gl.linkProgram(made!);
  return gl.getProgramParameter(made!, gl.LINK_STATUS) ? made : null;
}

/**
 * Draws the swirl on the canvas until the returned stop function runs. `onGiveUp(slow)` is called
 * once when drawing cannot start (slow = false) or the self-measure finds the machine slow.
 */
export function startSwirl(canvas: HTMLCanvasElement, mode: 'light' | 'dark', onGiveUp: (slow: boolean) => void): () => void {
  // one full-canvas quad: multisampling and a depth buffer would only cost memory and fill time
  const gl = canvas.getContext('webgl2', { antialias: false, depth: false });
  const prog = gl && program(gl);
  if (!gl || !prog) {
    onGiveUp(false);
    return () => {};
  }
  gl.useProgram(prog);
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
  const position = gl.getAttribLocation(prog, 'a_pos');
  gl.enableVertexAttribArray(position);
  gl.vertexAttribPointer(position, 2, gl.FLOAT, false, 0, 0);
  const at = (name: string) => gl.getUniformLocation(prog, name);
  SWIRL_COLORS[mode].forEach((hex, i) => gl.uniform3fv(at(`u_${'abc'[i]}`), rgb(hex)));

  const pointer = { x: 0.5, y: 0.5, targetX: 0.5, targetY: 0.5 };
  const onPointer = (event: PointerEvent) => {
    pointer.targetX = event.clientX / window.innerWidth;
    pointer.targetY = 1 - event.clientY / window.innerHeight;
  };
  let onScreen = true;
  const observer = typeof IntersectionObserver === 'function'
    ? new IntersectionObserver(([entry]) => {
        onScreen = entry?.isIntersecting ?? true;
        resume();
      })
    : null;
  observer?.observe(canvas);

  const meter = new FrameMeter();
  let frame = 0;
  let lastTime = -1;
  let stopped = false;

  function draw(time: number) {
    frame = 0;
    if (stopped || document.hidden || !onScreen) {
      lastTime = -1;
      return;
    }
    if (lastTime >= 0 && meter.addGap(time - lastTime) === 'slow') {
      stop();
      onGiveUp(true);
      return;
    }
    lastTime = time;
    const width = canvas.clientWidth;
    const height = canvas.clientHeight;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      gl!.viewport(0, 0, width, height);
    }
    pointer.x += (pointer.targetX - pointer.x) * 0.05;
    pointer.y += (pointer.targetY - pointer.y) * 0.05;
    gl!.uniform2f(at('u_res'), width, height);
    gl!.uniform1f(at('u_time'), time / 1000);
    gl!.uniform2f(at('u_pointer'), pointer.x, pointer.y);
    gl!.drawArrays(gl!.TRIANGLES, 0, 3);
    frame = requestAnimationFrame(draw);
  }
  function resume() {
    if (!stopped && !frame && !document.hidden && onScreen) frame = requestAnimationFrame(draw);
  }
  function stop() {
    stopped = true;
    if (frame) cancelAnimationFrame(frame);
    observer?.disconnect();
    window.removeEventListener('pointermove', onPointer);
    document.removeEventListener('visibilitychange', resume);
  }
  window.addEventListener('pointermove', onPointer);
  document.addEventListener('visibilitychange', resume);
  resume();
  return stop;
}
