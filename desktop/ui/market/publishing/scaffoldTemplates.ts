// The starter project's files. "__SLUG__" is replaced by a slug that passed the identifier checks.
import type { Runtime } from './appManifest';

export const NODE_SERVER = `// A minimal app backend: health check, capability calls and a status page.
const http = require('http');

const port = Number(process.env.PORT) || 8090;
const page = '<h2>__SLUG__ 运行中</h2>';

function send(res, status, body) {
  res.writeHead(status, { 'Content-Type': 'application/json' });
  res.end(JSON.stringify(body));
}

http
  .createServer((req, res) => {
    const path = new URL(req.url, 'http://127.0.0.1').pathname;
    if (req.method === 'GET' && path === '/healthz') return send(res, 200, { status: 'ok' });
    if (req.method === 'POST' && path.startsWith('/cap/')) {
      let raw = '';
      req.on('data', (chunk) => (raw += chunk));
      req.on('end', () => {
        let body = {};
        try {
          body = JSON.parse(raw || '{}');
        } catch {
          body = {};
        }
        send(res, 200, { status: 'ok', route: path.slice('/cap/'.length), params: body.params || {} });
      });
      return;
    }
    res.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    res.end(page);
  })
  .listen(port, '127.0.0.1');
`;

export const PYTHON_SERVER = `"""A minimal app backend: health check, capability calls and a status page."""
import json
import os
from http.server import BaseHTTPRequestHandler, HTTPServer

PAGE = "<h2>__SLUG__ 运行中</h2>"


class Handler(BaseHTTPRequestHandler):
    def send_json(self, status, body):
        data = json.dumps(body).encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.split("?")[0] == "/healthz":
            return self.send_json(200, {"status": "ok"})
        data = PAGE.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        path = self.path.split("?")[0]
        if not path.startswith("/cap/"):
            return self.send_json(404, {"status": "failed", "error": "unknown route"})
        length = int(self.headers.get("Content-Length") or 0)
        try:
            body = json.loads(self.rfile.read(length) or b"{}")
        except ValueError:
            body = {}
        self.send_json(200, {"status": "ok", "route": path[len("/cap/"):], "params": body.get("params") or {}})


if __name__ == "__main__":
    HTTPServer(("127.0.0.1", int(os.environ.get("PORT") or 8090)), Handler).serve_forever()
`;

export const GO_SERVER = `// A minimal app backend: health check, capability calls and a status page.
package main

import (
	"encoding/json"
	"net/http"
	"os"
	"strings"
)

const page = "<h2>__SLUG__ 运行中</h2>"

func reply(w http.ResponseWriter, status int, body any) {
	w.Header().Set("Content-Type", "application/json")
	w.WriteHeader(status)
	_ = json.NewEncoder(w).Encode(body)
}

func handle(w http.ResponseWriter, r *http.Request) {
	switch {
	case r.Method == http.MethodGet && r.URL.Path == "/healthz":
		reply(w, http.StatusOK, map[string]string{"status": "ok"})
	case r.Method == http.MethodPost && strings.HasPrefix(r.URL.Path, "/cap/"):
		var in struct {
			CustomerID json.RawMessage \`json:"customerId"\`
			Params     map[string]any  \`json:"params"\`
		}
		_ = json.NewDecoder(r.Body).Decode(&in)
		if in.Params == nil {
			in.Params = map[string]any{}
		}
		reply(w, http.StatusOK, map[string]any{"status": "ok", "route": strings.TrimPrefix(r.URL.Path, "/cap/"), "params": in.Params})
	default:
		w.Header().Set("Content-Type", "text/html; charset=utf-8")
		_, _ = w.Write([]byte(page))
	}
}

func main() {
	port := os.Getenv("PORT")
	if port == "" {
		port = "8090"
	}
	http.HandleFunc("/", handle)
	if err := http.ListenAndServe("127.0.0.1:"+port, nil); err != nil {
		panic(err)
	}
}
`;

const COPY_SH: Record<Runtime, string> = {
  node20: 'cp backend/server.js backend/package.json dist/pkg/\n',
  python312: 'cp backend/app.py dist/pkg/\n',
  go: 'ARCH="${ARCH:-amd64}"\necho "编译 Go (linux/$ARCH)…"\n(cd backend && GOOS=linux GOARCH="$ARCH" CGO_ENABLED=0 go build -trimpath -ldflags "-s -w" -o ../dist/pkg/server .)\n',
};

export function buildScript(runtime: Runtime): string {
  const done = runtime === 'go' ? 'echo "✅ 打包完成:dist/pkg.tar.gz [$ARCH]"' : 'echo "✅ 打包完成:dist/pkg.tar.gz"';
  return `#!/usr/bin/env bash
# Packs the app for upload: dist/pkg.tar.gz with app.json at its root.
set -euo pipefail
cd "$(dirname "$0")"
rm -rf dist/pkg
mkdir -p dist/pkg
cp app.json dist/pkg/
${COPY_SH[runtime]}tar czf dist/pkg.tar.gz -C dist/pkg .
rm -rf dist/pkg
${done}
`;
}

const COPY_BAT: Record<Runtime, string> = {
  node20: 'copy backend\\server.js dist\\pkg\\ >nul\r\ncopy backend\\package.json dist\\pkg\\ >nul\r\n',
  python312: 'copy backend\\app.py dist\\pkg\\ >nul\r\n',
  go: 'set GOOS=linux\r\nset GOARCH=amd64\r\nset CGO_ENABLED=0\r\npushd backend\r\ngo build -trimpath -ldflags "-s -w" -o ..\\dist\\pkg\\server .\r\nif errorlevel 1 (\r\n  popd\r\n  exit /b 1\r\n)\r\npopd\r\n',
};

export function buildBatch(runtime: Runtime): string {
  return [
    '@echo off',
    'rem Packs the app for upload: dist\\pkg.tar.gz with app.json at its root.',
    'cd /d "%~dp0"',
    'if exist dist\\pkg rmdir /s /q dist\\pkg',
    'mkdir dist\\pkg',
    'copy app.json dist\\pkg\\ >nul',
    `${COPY_BAT[runtime]}tar czf dist\\pkg.tar.gz -C dist\\pkg .`,
    'rmdir /s /q dist\\pkg',
    'echo Done: dist\\pkg.tar.gz',
    '',
  ].join('\r\n');
}

const RUN_LOCALLY: Record<Runtime, string> = {
  node20: 'node backend/server.js',
  python312: 'python3 backend/app.py',
  go: 'cd backend && go run .',
};

export function readme(slug: string, runtime: Runtime): string {
  return `# ${slug}

运行环境：${runtime}

## 目录约定

- \`backend/\`：应用代码
- \`dist/\`：打包输出
- \`app.json\`：应用描述（放在包的根目录）

## 运行约定

- 端口取自环境变量 \`PORT\`，由平台在 20000–20099 之间分配；只监听 127.0.0.1。
- \`GET /healthz\` 返回 200 即表示就绪。
- 声明了 appbackend 能力时，平台以 \`POST /cap/<route>\` 调用，请求体为 {customerId, params}。

## 本地运行

\`\`\`sh
PORT=8090 ${RUN_LOCALLY[runtime]}
\`\`\`

## 打包与上传

Mac / Linux 运行 \`./build-package.sh\`，Windows 运行 \`build-package.bat\`，得到 \`dist/pkg.tar.gz\`；
在开发者中心的项目里上传该文件并登记版本，再提交审核。
`;
}
