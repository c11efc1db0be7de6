import { AppWindow, Building2, CalendarCheck, FolderOpen, Globe, Home, LayoutTemplate, ListChecks, Palette, Users, type LucideIcon } from 'lucide-react';

// Sidebar pictures, drawn from the icon set so the sidebar needs no image files.
export const SIDEBAR_ICONS: Record<string, LucideIcon> = {
  home: Home,
  office: Building2,
  tasks: ListChecks,
  workplan: CalendarCheck,
  agents: Users,
  apps: AppWindow,
  image: Palette,
  templates: LayoutTemplate,
  community: Globe,
  files: FolderOpen,
};
