import type { ButtonHTMLAttributes } from "react";
import { Slot } from "@radix-ui/react-slot";

// The interface's few button looks in one place; `asChild` lends a look to a link.
const FOCUS = "outline-none focus-visible:ring-2 focus-visible:ring-emerald-400";
const VARIANTS = {
  primary: "rounded bg-emerald-600 text-sm hover:bg-emerald-500",
  secondary: "rounded bg-gray-700 text-sm hover:bg-gray-600",
  danger: "rounded bg-red-700 text-sm hover:bg-red-600",
  link: "text-sm text-emerald-400 hover:underline",
} as const;

const SIZES = {
  sm: "px-3 py-1.5",
  md: "px-3 py-2",
  lg: "px-4 py-2",
  none: "",
} as const;

export type ButtonVariant = keyof typeof VARIANTS;
export type ButtonSize = keyof typeof SIZES;

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  asChild?: boolean;
}

export function buttonClass(variant: ButtonVariant = "secondary", size: ButtonSize = "sm", className = ""): string {
  return [VARIANTS[variant], FOCUS, variant === "link" ? "" : SIZES[size], className].filter(Boolean).join(" ");
}

export function Button({ variant = "secondary", size = "sm", asChild = false, className, type, ...rest }: ButtonProps) {
  const classes = buttonClass(variant, size, className);
  if (asChild) return <Slot className={classes} {...rest} />;
  return <button type={type ?? "button"} className={classes} {...rest} />;
}
