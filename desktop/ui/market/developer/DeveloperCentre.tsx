// The developer view of the community page.
import { DeveloperGate } from './DeveloperGate';

export default function DeveloperCentre({ onHome }: { onHome(): void }) {
  return <DeveloperGate onHome={onHome} />;
}
