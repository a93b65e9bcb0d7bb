// The shell's single point of contact with translation.
export { useTranslation, Trans } from "react-i18next";
export { i18n, trayLabels } from ".";
