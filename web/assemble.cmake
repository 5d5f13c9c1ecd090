# Makes the page's folder: the page's files, its scripts bundled with the
# WebAssembly module's glue, the module itself, the author tools' module
# (loaded when a story of one's own is first opened), the title card and the
# icon, and the service worker, which is told every file to keep for offline
# play with its digest, and a version drawn from them (so a new build
# replaces the cache of the old one).
# Run with -DSOURCE_DIR -DROOT -DMODULE_DIR -DSITE_DIR -DPAGE_FILES and
# -DPAGE_SCRIPTS (lists), -DTITLE_CARD (the title card made for the page),
# -DVERSION, -DESBUILD (the bundler) and -DSTAGE_DIR (a folder of its own for
# the bundling).
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY "${SITE_DIR}/img")

set(site_files)
macro(put source target)
    file(COPY_FILE "${source}" "${SITE_DIR}/${target}" ONLY_IF_DIFFERENT)
    list(APPEND site_files "${target}")
endmacro()

# The scripts, staged beside the module's glue (which engine.js imports),
# then bundled: engine.js with the glue; page.js with every other script it
# imports, engine.js left to be imported (the page asks for both at once).
# A module the page imports only when needed (import()) becomes a chunk of
# its own, with what it shares with the page in another. The author tools'
# glue stays a file of its own, imported when first needed, and is only made
# smaller.
file(REMOVE_RECURSE "${STAGE_DIR}")
file(MAKE_DIRECTORY "${STAGE_DIR}/sources" "${STAGE_DIR}/bundled")
foreach(name IN LISTS PAGE_SCRIPTS)
    file(COPY_FILE "${SOURCE_DIR}/${name}" "${STAGE_DIR}/sources/${name}")
endforeach()
file(COPY_FILE "${MODULE_DIR}/greenhold.js" "${STAGE_DIR}/sources/greenhold.js")
set(bundle_options --bundle --format=esm --target=es2022 --minify --log-level=warning)
macro(bundle)
    execute_process(COMMAND "${ESBUILD}" ${ARGN} ${bundle_options}
                    WORKING_DIRECTORY "${STAGE_DIR}/sources" RESULT_VARIABLE bundled)
    if(NOT bundled EQUAL 0)
        message(FATAL_ERROR "the page's scripts could not be bundled: esbuild ${ARGN}")
    endif()
endmacro()
bundle(engine.js --outfile=../bundled/engine.js)
bundle(page.js --splitting --outdir=../bundled --chunk-names=[name]-[hash] --external:./engine.js
       --external:./author_tools.js --metafile=../page-bundle.json)
bundle("${MODULE_DIR}/author_tools.js" --outfile=../bundled/author_tools.js)
file(GLOB bundles RELATIVE "${STAGE_DIR}/bundled" "${STAGE_DIR}/bundled/*.js")
foreach(name IN LISTS bundles)
    put("${STAGE_DIR}/bundled/${name}" "${name}")
endforeach()

# What page.js imports as it starts (engine.js, and a chunk it shares with a
# module imported when needed) is asked for beside it, from the page's head.
file(READ "${STAGE_DIR}/page-bundle.json" bundle_report)
string(JSON imports GET "${bundle_report}" outputs ../bundled/page.js imports)
string(JSON import_count LENGTH "${imports}")
set(MODULE_PRELOADS "")
math(EXPR last_import "${import_count} - 1")
foreach(index RANGE ${last_import})
    string(JSON kind GET "${imports}" ${index} kind)
    string(JSON path GET "${imports}" ${index} path)
    if(kind STREQUAL "import-statement")
        get_filename_component(name "${path}" NAME)
        string(APPEND MODULE_PRELOADS "<link rel=\"modulepreload\" href=\"${name}\">\n")
    endif()
endforeach()
string(STRIP "${MODULE_PRELOADS}" MODULE_PRELOADS)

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

put("${MODULE_DIR}/greenhold.wasm" "greenhold.wasm")
put("${MODULE_DIR}/author_tools.wasm" "author_tools.wasm")
put("${TITLE_CARD}" "img/title.webp")
put("${ROOT}/packaging/greenhold.png" "img/icon.png")

# Files an earlier build put in the folder and this one does not (chunks
# of other names, scripts since bundled) are removed; nothing else is.
set(files_list "${STAGE_DIR}/../site-files.txt")
if(EXISTS "${files_list}")
    file(STRINGS "${files_list}" earlier_files)
    foreach(name IN LISTS earlier_files)
        if(NOT name IN_LIST site_files)
            file(REMOVE "${SITE_DIR}/${name}")
        endif()
    endforeach()
endif()
list(JOIN site_files "\n" listed)
file(WRITE "${files_list}" "${listed}\n")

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
