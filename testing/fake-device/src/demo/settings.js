// The settings area's demo content: traces with every kind of recorded content, their media, and
// a device update to offer. Credits, orders, services and models come from their services' defaults.
import { traceFixtures, traceMediaFixtures } from '../fixtures/traces.js';
import { defaultSystemData } from '../services/system.js';

export function seed(state) {
  state.traces.push(...traceFixtures(Date.now(), 24));
  state.traceMedia = { ...state.traceMedia, ...traceMediaFixtures() };
  state.system = {
    ...defaultSystemData(),
    updateCheck: {
      configured: true,
      has_update: true,
      ota_schema: 2,
      app_manager: { installed: true, ota_capable: true },
      components: [
        { id: 'agent-runtime', name: 'agent-runtime', service: 'agent-runtime', current: '0.9.0', available: '0.9.1', has_update: true, impact: '智能体运行时将重启' },
        { id: 'app-manager-bundle', name: 'DadIdiridu', type: 'bundle', current: '1.0.0', available: '1.0.0', has_update: false },
      ],
    },
    statusAnswers: [
      { running: true, operation_id: 'op-1', log: '下载 agent-runtime 0.9.1…' },
      { running: false, operation_id: 'op-1', log: '下载 agent-runtime 0.9.1…\n安装完成' },
      { running: false, operation_id: 'op-1', result: 'succeeded', log: '下载 agent-runtime 0.9.1…\n安装完成' },
    ],
  };
}
