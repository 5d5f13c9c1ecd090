// Opens the page's storage as soon as this module arrives: index.html loads
// it on its own, ahead of the page's other scripts, so that the database
// opens while they are still being fetched rather than after them.
import { openDatabase } from './autosave_store.js';

export const opening = openDatabase();
