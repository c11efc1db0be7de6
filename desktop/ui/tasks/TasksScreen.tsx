// The tasks tab: loaded lazily by the shell so the calendar never enters the main chunk.
export { default } from './workbench/Workbench';
