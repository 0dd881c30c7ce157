# The names and the icon that Explorer and a shortcut show for the shipped programs,
# set by a deployer (make dist BRAND_ICON=... BRAND_PRODUCT=...; scripts/build-shipped.sh
# hands them over as these cache variables). Empty means the launcher's own: no icon,
# the product name "Launcher", no company, the project's description. Names are UTF-8.
# Bad input stops the configuration with a message naming it.
#
# Sets, for the resource script: LAUNCHER_RC_ICON (the icon statement or nothing),
# LAUNCHER_RC_PRODUCT, LAUNCHER_RC_DESCRIPTION (string literal bodies) and
# LAUNCHER_RC_COMPANY (the CompanyName value statement or nothing); LAUNCHER_BRAND_ICON_COPY
# (the icon as the resource script reads it, or nothing).

set(LAUNCHER_BRAND_ICON "" CACHE FILEPATH "An .ico file for the shipped programs (empty: none)")
set(LAUNCHER_BRAND_PRODUCT "" CACHE STRING "The product name in the version resource (empty: Launcher)")
set(LAUNCHER_BRAND_COMPANY "" CACHE STRING "The company name in the version resource (empty: none)")
set(LAUNCHER_BRAND_DESCRIPTION "" CACHE STRING
    "The file description in the version resource (empty: the project's description)")

# Little-endian unsigned number from `length` bytes of `hex` (two digits a byte) at byte
# `offset`.
function(_launcher_le_number hex offset length out)
    set(value 0)
    math(EXPR last "${length} - 1")
    foreach(byte RANGE ${last})
        math(EXPR at "(${offset} + ${byte}) * 2")
        string(SUBSTRING "${hex}" ${at} 2 digits)
        math(EXPR value "${value} + (0x${digits} << (8 * ${byte}))")
    endforeach()
    set(${out} ${value} PARENT_SCOPE)
endfunction()

# Fails unless `path` is an .ico file whose directory and images lie whole inside it,
# each image a bitmap (BITMAPINFOHEADER) or a PNG, as the resource compiler copies them
# into the program unchecked.
function(launcher_check_icon path)
    set(lead "The brand icon ${path}")
    if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
        message(FATAL_ERROR "${lead} does not exist.")
    endif()
    file(SIZE "${path}" size)
    if(size LESS 6)
        message(FATAL_ERROR "${lead} is not an .ico file: ${size} bytes, too short for its header.")
    endif()
    file(READ "${path}" header LIMIT 6 HEX)
    _launcher_le_number("${header}" 0 2 reserved)
    _launcher_le_number("${header}" 2 2 type)
    _launcher_le_number("${header}" 4 2 count)
    if(NOT reserved EQUAL 0 OR NOT type EQUAL 1)
        message(FATAL_ERROR "${lead} is not an .ico file: its header is not that of an icon.")
    endif()
    if(count EQUAL 0)
        message(FATAL_ERROR "${lead} is not an .ico file: it holds no image.")
    endif()
    math(EXPR directory_end "6 + 16 * ${count}")
    if(size LESS directory_end)
        message(FATAL_ERROR
                "${lead} is not an .ico file: it lists ${count} images but ends inside their directory.")
    endif()
    math(EXPR directory_size "16 * ${count}")
    file(READ "${path}" directory OFFSET 6 LIMIT ${directory_size} HEX)
    math(EXPR last "${count} - 1")
    foreach(image RANGE ${last})
        math(EXPR size_at "${image} * 16 + 8")
        math(EXPR offset_at "${image} * 16 + 12")
        math(EXPR number "${image} + 1")
        _launcher_le_number("${directory}" ${size_at} 4 image_size)
        _launcher_le_number("${directory}" ${offset_at} 4 image_offset)
        math(EXPR image_end "${image_offset} + ${image_size}")
        if(image_size LESS 8 OR image_offset LESS directory_end OR size LESS image_end)
            message(FATAL_ERROR "${lead} is not an .ico file: image ${number} of ${count} lies "
                                "outside the file (${image_size} bytes at ${image_offset} of ${size}).")
        endif()
        file(READ "${path}" lead_bytes OFFSET ${image_offset} LIMIT 8 HEX)
        if(NOT lead_bytes MATCHES "^28000000" AND NOT lead_bytes STREQUAL "89504e470d0a1a0a")
            message(FATAL_ERROR "${lead} is not an .ico file: image ${number} of ${count} is "
                                "neither a bitmap nor a PNG.")
        endif()
    endforeach()
endfunction()

# The most UTF-16 units one brand name may take: the version resource counts its whole size
# in 16 bits, so three names of this length and the fixed entries still fit in 65,535 bytes.
set(LAUNCHER_BRAND_TEXT_MOST 10000)

# Fails unless `value` is UTF-8 text without control characters, of at most
# LAUNCHER_BRAND_TEXT_MOST UTF-16 units; `what` names it.
function(launcher_check_brand_text what value)
    set(too_long "The brand's ${what} is longer than a version resource holds: at most "
                 "${LAUNCHER_BRAND_TEXT_MOST} characters (UTF-16 units) for each name.")
    # Three bytes of UTF-8 make at least one UTF-16 unit: a longer text need not be read.
    string(LENGTH "${value}" bytes)
    math(EXPR most_bytes "3 * ${LAUNCHER_BRAND_TEXT_MOST}")
    if(bytes GREATER most_bytes)
        message(FATAL_ERROR ${too_long})
    endif()
    string(HEX "${value}" hex)
    string(LENGTH "${hex}" digits)
    set(continuations 0)
    set(units 0)
    set(at 0)
    while(at LESS digits)
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR byte "0x${byte}")
        math(EXPR at "${at} + 2")
        if(byte LESS 128 OR byte GREATER 191)
            math(EXPR units "${units} + 1")
        endif()
        if(byte GREATER_EQUAL 240)
            math(EXPR units "${units} + 1")
        endif()
        if(continuations GREATER 0)
            if(byte LESS 128 OR byte GREATER 191)
                break()
            endif()
            math(EXPR continuations "${continuations} - 1")
        elseif(byte LESS 32 OR byte EQUAL 127)
            message(FATAL_ERROR "The brand's ${what} \"${value}\" holds a control character.")
        elseif(byte LESS 128)
        elseif(byte GREATER_EQUAL 194 AND byte LESS 224)
            set(continuations 1)
        elseif(byte GREATER_EQUAL 224 AND byte LESS 240)
            set(continuations 2)
        elseif(byte GREATER_EQUAL 240 AND byte LESS 245)
            set(continuations 3)
        else()
            break()
        endif()
    endwhile()
    if(at LESS digits OR continuations GREATER 0)
        message(FATAL_ERROR "The brand's ${what} \"${value}\" is not UTF-8 text.")
    endif()
    if(units GREATER LAUNCHER_BRAND_TEXT_MOST)
        message(FATAL_ERROR ${too_long})
    endif()
endfunction()

# The body of a resource-script string literal that reads as `value`.
function(launcher_rc_string value out)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\"\"" value "${value}")
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(brand_product "Launcher")
set(brand_description "${PROJECT_DESCRIPTION}")
foreach(part PRODUCT COMPANY DESCRIPTION)
    string(TOLOWER ${part} what)
    launcher_check_brand_text(${what} "${LAUNCHER_BRAND_${part}}")
    if(NOT LAUNCHER_BRAND_${part} STREQUAL "")
        set(brand_${what} "${LAUNCHER_BRAND_${part}}")
    endif()
endforeach()
launcher_rc_string("${brand_product}" LAUNCHER_RC_PRODUCT)
launcher_rc_string("${brand_description}" LAUNCHER_RC_DESCRIPTION)
set(LAUNCHER_RC_COMPANY "")
if(DEFINED brand_company)
    launcher_rc_string("${brand_company}" company)
    set(LAUNCHER_RC_COMPANY "VALUE \"CompanyName\", \"${company}\"")
endif()

set(LAUNCHER_RC_ICON "")
set(LAUNCHER_BRAND_ICON_COPY "")
if(NOT LAUNCHER_BRAND_ICON STREQUAL "")
    launcher_check_icon("${LAUNCHER_BRAND_ICON}")
    # A copy in the build tree: the script names no path of the deployer's, and a
    # changed icon configures (and so builds) again.
    set(LAUNCHER_BRAND_ICON_COPY "${CMAKE_BINARY_DIR}/brand/brand.ico")
    configure_file("${LAUNCHER_BRAND_ICON}" "${LAUNCHER_BRAND_ICON_COPY}" COPYONLY)
    launcher_rc_string("${LAUNCHER_BRAND_ICON_COPY}" icon_path)
    # The first icon group is the one Explorer and shortcuts show.
    set(LAUNCHER_RC_ICON "1 ICON \"${icon_path}\"")
endif()
