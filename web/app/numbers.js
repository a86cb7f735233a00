// Whole numbers as the page's words write them: "32,767". Grouped here:
// the browser's own number formatting costs the page's thread tens of
// milliseconds the first time it is used, which would hold up the first
// file opened.

export function grouped(value) {
  return String(value).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}
