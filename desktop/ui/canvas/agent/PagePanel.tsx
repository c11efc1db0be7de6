// The agent panel with the live page's tools: loaded with them, apart from the area's entry.
import { useMemo } from 'react';
import AgentPanel from './AgentPanel';
import { toolLabel } from './tools/catalogue';
import { pageTools } from './tools/pageTools';

export default function PagePanel({ navigate }: { navigate: (path: string) => void }) {
  const tools = useMemo(() => pageTools(navigate), [navigate]);
  return <AgentPanel tools={tools} labelOf={toolLabel} />;
}
