// The shell's single point of contact with the translation module.
export { useTranslation, Trans } from "react-i18next";
export { i18n } from "../i18n";
