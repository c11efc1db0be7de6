import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './root/styles.css';
import { Root } from './root/Root';

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Root />
  </StrictMode>,
);
