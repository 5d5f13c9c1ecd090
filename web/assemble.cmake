# Makes the page's folder: the page's files, the WebAssembly module and its
# script, the title card and the icon, and the service worker, which is told
# every file to keep for offline play with its digest, and a version drawn
# from them (so a new build replaces the cache of the old one).
# Run with -DSOURCE_DIR -DROOT -DMODULE_DIR -DSITE_DIR -DPAGE_FILES (a list),
# -DTITLE_CARD (the title card made for the page) and -DVERSION.
file(MAKE_DIRECTORY "${SITE_DIR}/img")

set(site_files)
macro(put source target)
    file(COPY_FILE "${source}" "${SITE_DIR}/${target}" ONLY_IF_DIFFERENT)
    list(APPEND site_files "${target}")
endmacro()

foreach(name IN LISTS PAGE_FILES)
    if(name STREQUAL "index.html")
        # The page names the version it was built from (in its transcripts).
        set(GREENHOLD_VERSION "${VERSION}")
        configure_file("${SOURCE_DIR}/index.html" "${SITE_DIR}/index.html" @ONLY)
        list(APPEND site_files "index.html")
    elseif(NOT name STREQUAL "sw.js")
        put("${SOURCE_DIR}/${name}" "${name}")
    endif()
endforeach()
put("${MODULE_DIR}/greenhold.js" "greenhold.js")
put("${MODULE_DIR}/greenhold.wasm" "greenhold.wasm")
put("${MODULE_DIR}/author_tools.js" "author_tools.js")
put("${MODULE_DIR}/author_tools.wasm" "author_tools.wasm")
put("${TITLE_CARD}" "img/title.webp")
put("${ROOT}/packaging/greenhold.png" "img/icon.png")

# The version, a hash of every file's name and digest; and the files as the
# service worker names them, relative to itself, each with its digest. "./"
# is the folder itself, which a browser asks for when the page is opened by it.
set(contents "")
file(SHA256 "${SITE_DIR}/index.html" index_digest)
set(CACHED_DIGESTS "\"./\": \"${index_digest}\"")
foreach(name IN LISTS site_files)
    file(SHA256 "${SITE_DIR}/${name}" digest)
    string(APPEND contents "${name} ${digest}\n")
    string(APPEND CACHED_DIGESTS ",\n  \"./${name}\": \"${digest}\"")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING "${version}" 0 16 CACHE_VERSION)
configure_file("${SOURCE_DIR}/sw.js" "${SITE_DIR}/sw.js" @ONLY)
