# tarvik_vst_plugin(TARGET PRODUCT "Morbrix Name"
#                   [EFFECT_CLASS Class EFFECT_HEADER path/to/header.h]
#                   [SOURCES ...] [LINKS ...])
#
# Builds the plug-in DLL "<PRODUCT>.dll" (windows tree only): statically
# linked, exporting exactly VSTPluginMain and its alias main. With
# EFFECT_CLASS the entry point is generated (it creates one Class per call);
# without it one of SOURCES must define
#   extern "C" AEffect* VSTCALLBACK VSTPluginMain(audioMasterCallback).
# A test "<target>_exports" checks the DLL's export and import tables.
set(TARVIK_VST_PLUGIN_TEMPLATES ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")

function(tarvik_vst_plugin target)
  set(ARG_TARGET ${target})
  cmake_parse_arguments(ARG "" "PRODUCT;EFFECT_CLASS;EFFECT_HEADER" "SOURCES;LINKS" ${ARGN})
  if(NOT TARVIK_WINDOWS)
    return()
  endif()
  if(NOT ARG_TARGET OR NOT ARG_PRODUCT)
    message(FATAL_ERROR "tarvik_vst_plugin needs a target name and PRODUCT")
  endif()
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_generated)
  set(sources ${ARG_SOURCES})
  if(ARG_EFFECT_CLASS)
    set(EFFECT_CLASS ${ARG_EFFECT_CLASS})
    set(EFFECT_HEADER ${ARG_EFFECT_HEADER})
    set(PRODUCT ${ARG_PRODUCT})
    configure_file(${TARVIK_VST_PLUGIN_TEMPLATES}/vst_plugin_main.cpp.in ${generated}/vst_plugin_main.cpp @ONLY)
    list(APPEND sources ${generated}/vst_plugin_main.cpp)
  endif()
  configure_file(${TARVIK_VST_PLUGIN_TEMPLATES}/vst_plugin.def ${generated}/vst_plugin.def COPYONLY)

  add_library(${ARG_TARGET} SHARED ${sources} ${generated}/vst_plugin.def)
  set_target_properties(${ARG_TARGET} PROPERTIES PREFIX "" OUTPUT_NAME "${ARG_PRODUCT}" SUFFIX ".dll")
  target_link_libraries(${ARG_TARGET} PRIVATE tarvik_build_settings plugin_base ${ARG_LINKS})
  target_link_options(${ARG_TARGET} PRIVATE -static -static-libgcc -static-libstdc++)

  add_test(NAME ${ARG_TARGET}_exports
    COMMAND ${CMAKE_COMMAND} -DDLL=$<TARGET_FILE:${ARG_TARGET}> -DOBJDUMP=${CMAKE_OBJDUMP}
            -P ${TARVIK_VST_PLUGIN_TEMPLATES}/check_vst_exports.cmake)
endfunction()
