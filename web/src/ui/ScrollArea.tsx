import { useEffect, type HTMLAttributes } from "react";

const SCROLLBAR_RULES =
  ".varn-scroll{scrollbar-width:thin;scrollbar-color:rgba(255,255,255,.3) transparent}" +
  ".varn-scroll::-webkit-scrollbar{width:6px;height:6px}" +
  ".varn-scroll::-webkit-scrollbar-track{background:transparent}" +
  ".varn-scroll::-webkit-scrollbar-thumb{background:rgba(255,255,255,.3);border-radius:9999px}" +
  ".varn-scroll::-webkit-scrollbar-thumb:hover{background:rgba(255,255,255,.5)}";

let styleInstalled = false;

function installScrollbarStyle() {
  if (styleInstalled) return;
  styleInstalled = true;
  const style = document.createElement("style");
  style.textContent = SCROLLBAR_RULES;
  document.head.appendChild(style);
}

/** A block with thin scrollbars; the caller's classes decide whether and how it scrolls. */
export function ScrollArea({ className = "", children, ...rest }: HTMLAttributes<HTMLDivElement>) {
  useEffect(installScrollbarStyle, []);
  return (
    <div {...rest} className={`varn-scroll ${className}`}>
      {children}
    </div>
  );
}
