// Stands in for the web interface until web/ has been built into dist/.
document.title = 'Varn (web interface not built)';
