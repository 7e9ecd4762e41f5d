# Warnings and sanitizer switches shared by every target of the project.
add_library(vesk_options INTERFACE)
target_compile_options(vesk_options INTERFACE -Wall -Wextra)

if(VESK_SANITIZE)
  set(_vesk_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_compile_options(vesk_options INTERFACE ${_vesk_san})
  target_link_options(vesk_options INTERFACE ${_vesk_san})
endif()

# Fuzz builds instrument every library for coverage and check memory and
# undefined behaviour; the fuzz targets add the libFuzzer main.
if(VESK_FUZZ)
  set(_vesk_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                 -fno-sanitize-recover=undefined)
  target_compile_options(vesk_options INTERFACE ${_vesk_fuzz})
  target_link_options(vesk_options INTERFACE -fsanitize=address,undefined)
endif()

# vesk_add_library(<target> <sources...>): a static library of one layer.
function(vesk_add_library target)
  add_library(${target} STATIC ${ARGN})
  target_link_libraries(${target} PUBLIC vesk_options)
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()
