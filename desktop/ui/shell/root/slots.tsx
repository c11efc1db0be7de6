// Places that the account screens fill: sign-in, device selection, device management and the
// AppLink host. Until they arrive each shows a plain marker.

export function SignInSlot() {
  return (
    <div data-slot="sign-in" className="flex flex-1 items-center justify-center text-muted-foreground">
      登录
    </div>
  );
}

export function DeviceSelectionSlot() {
  return (
    <div data-slot="device-selection" className="flex flex-1 items-center justify-center text-muted-foreground">
      选择设备
    </div>
  );
}

export function DeviceManagerSlot(_: { open: boolean; onOpenChange(open: boolean): void }) {
  return null;
}

export function AppLinkHostSlot() {
  return null;
}
