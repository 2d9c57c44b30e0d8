# The libraries the browser build takes from the machine, made into the targets the desktop build
# finds installed. Header-only ones come from Debian's packages through a folder of links (the host's
# whole /usr/include would shadow emscripten's own C library); Bullet and pugixml are compiled from
# Debian's source packages, which `scripts/setup web` unpacks into build/web-sources.
set(HF_WEB_SOURCES "${CMAKE_SOURCE_DIR}/build/web-sources" CACHE PATH "Where scripts/setup web unpacked Bullet's and pugixml's sources")
file(GLOB hf_bullet_dir LIST_DIRECTORIES true "${HF_WEB_SOURCES}/bullet-[0-9]*")
file(GLOB hf_pugixml_dir LIST_DIRECTORIES true "${HF_WEB_SOURCES}/pugixml-[0-9]*")
if(NOT hf_bullet_dir OR NOT hf_pugixml_dir)
  message(FATAL_ERROR "Bullet's or pugixml's sources are missing from ${HF_WEB_SOURCES}: run scripts/setup web")
endif()

# What emscripten's older libc++ lacks of C++20's library.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)

set(hf_web_include ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${hf_web_include})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${hf_web_include}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${hf_web_include})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${hf_web_include})
# Debian's libstb holds the implementations the desktop links; here they are compiled once.
file(WRITE ${CMAKE_BINARY_DIR}/stb_implementations.cpp
     "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
     "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n"
     "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
add_library(hf_stb STATIC ${CMAKE_BINARY_DIR}/stb_implementations.cpp)
target_include_directories(hf_stb SYSTEM PUBLIC ${hf_web_include}/stb)
target_compile_options(hf_stb PRIVATE -w)  # not our code

add_library(pugixml_web STATIC ${hf_pugixml_dir}/src/pugixml.cpp)
target_include_directories(pugixml_web SYSTEM PUBLIC ${hf_pugixml_dir}/src)
add_library(pugixml::pugixml ALIAS pugixml_web)

# Bullet's own single-file builds of the three libraries the engine uses.
add_library(bullet_web STATIC ${hf_bullet_dir}/src/btLinearMathAll.cpp ${hf_bullet_dir}/src/btBulletCollisionAll.cpp
                              ${hf_bullet_dir}/src/btBulletDynamicsAll.cpp)
target_include_directories(bullet_web SYSTEM PUBLIC ${hf_bullet_dir}/src)
target_compile_options(bullet_web PRIVATE -w)  # not our code
add_library(PkgConfig::BULLET ALIAS bullet_web)
