# Renders the program's picture (resources/vopronik.svg) at one size in pixels
# into a PNG file at build time, with librsvg's rsvg-convert.
set(VOPRONIK_ICON_SOURCE ${PROJECT_SOURCE_DIR}/resources/vopronik.svg)

function(vopronik_render_icon size png)
    get_filename_component(folder ${png} DIRECTORY)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png}
                ${VOPRONIK_ICON_SOURCE}
        DEPENDS ${VOPRONIK_ICON_SOURCE}
        COMMENT "Rendering the ${size} px program icon"
        VERBATIM)
endfunction()
