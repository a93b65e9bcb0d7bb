import { useEffect } from "react";
import { Outlet } from "react-router";
import { ScrollArea } from "../../ui";
import { useAppInfo } from "../../app/AppContext";
import { currentWindow } from "../../native";
import { logUnhandledRejection } from "../diagnostics";
import { NavigationBar } from "../navigation";
import { Sidebar } from "./Sidebar";
import { TitleBar } from "./TitleBar";
import { UpdateBanner } from "../updates";

export function windowTitle(environment: string): string {
  return environment === "portable" ? "Varn Beta - Portable" : "Varn Beta";
}

export function Layout() {
  const appInfo = useAppInfo();
  useEffect(() => {
    appInfo
      .environment()
      .then((environment) => currentWindow.setTitle(windowTitle(environment)))
      .catch(logUnhandledRejection);
  }, [appInfo]);

  return (
    <div className="flex h-screen flex-col bg-gray-900 text-gray-100">
      <TitleBar />
      <UpdateBanner />
      <div className="flex min-h-0 flex-1">
        <Sidebar />
        <div className="flex min-w-0 flex-1 flex-col">
          <NavigationBar />
          <ScrollArea className="min-h-0 flex-1 overflow-y-auto px-6 pt-3 pb-6">
            <Outlet />
          </ScrollArea>
        </div>
      </div>
    </div>
  );
}
