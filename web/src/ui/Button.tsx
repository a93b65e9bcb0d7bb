import type { ButtonHTMLAttributes } from "react";
import { Slot } from "@radix-ui/react-slot";

// The interface's few button looks in one place; `asChild` lends a look to a link.
const VARIANTS = {
  secondary: "rounded bg-gray-700 px-3 py-1.5 text-sm hover:bg-gray-600",
  primary: "rounded bg-emerald-600 px-4 py-2 text-sm hover:bg-emerald-500",
  danger: "rounded bg-red-700 px-3 py-2 text-sm hover:bg-red-600",
  link: "text-sm text-emerald-400 hover:underline",
} as const;

export type ButtonVariant = keyof typeof VARIANTS;

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement> {
  variant?: ButtonVariant;
  asChild?: boolean;
}

export function buttonClass(variant: ButtonVariant = "secondary", className = ""): string {
  return className ? `${VARIANTS[variant]} ${className}` : VARIANTS[variant];
}

export function Button({ variant = "secondary", asChild = false, className, type, ...rest }: ButtonProps) {
  if (asChild) return <Slot className={buttonClass(variant, className)} {...rest} />;
  return <button type={type ?? "button"} className={buttonClass(variant, className)} {...rest} />;
}
