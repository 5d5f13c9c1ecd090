# The six tables of a story, in load order, and their embedding as constant
# strings (data/words.txt -> data_words_txt), for the native and the
# WebAssembly builds alike.
set(GREENHOLD_TABLES words flags actions rooms room_ins items)

# Sets `out_var` to the generated sources that embed ROOT/data/*.txt.
function(greenhold_embed_tables root out_var)
    set(sources)
    foreach(table IN LISTS GREENHOLD_TABLES)
        set(input "${root}/data/${table}.txt")
        set(output "${CMAKE_CURRENT_BINARY_DIR}/embedded/data_${table}_txt.cpp")
        add_custom_command(
            OUTPUT "${output}"
            COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DNAME=data_${table}_txt
                    -P "${root}/cmake/embed.cmake"
            DEPENDS "${input}" "${root}/cmake/embed.cmake"
            COMMENT "Embedding data/${table}.txt"
            VERBATIM)
        list(APPEND sources "${output}")
    endforeach()
    set(${out_var} "${sources}" PARENT_SCOPE)
endfunction()
