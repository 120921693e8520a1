# JUCE comes from Debian's juce-modules-source, unmodified, with one exception made here: a copy of
# one header of the VST3 wrapper with a one-line change, which the wrapper's own translation units
# find before the installed one.
#
# Why: JUCE 7.0.5's ClientBufferMapperData::setUpInputChannels takes each input bus's
# DynamicChannelMapping by value ("const auto mapping = map[busIndex];"). The mapping holds a
# std::vector, so every audio block of every host allocates and frees on the audio thread. Taking it
# by reference changes nothing else: the map is not modified while the loop runs.
#
# How it wins: the wrapper includes the header by its module path
# (<juce_audio_processors/format_types/juce_VST3Common.h>), and JUCE's CMake compiles the wrapper
# sources (juce_audio_plugin_client_VST3.cpp and its siblings) as sources of the <target>_VST3 module
# target itself. A folder put first on that target's include path therefore serves the patched copy
# to the wrapper and to nothing else. The shared code never includes the header for the shipped
# module (JUCE's VST3 hosting, which includes it by a relative path, is off there), so no second,
# unpatched instantiation of the template can be linked into the bundle.
#
# Safety: the installed header must be byte for byte the one the change was written against, and
# the copy byte for byte the expected result (both SHA-256 below); anything else stops the configure
# step with an explanation. The configure step reruns whenever the installed header changes, and the
# copy is rewritten only when its content changes, so a reconfigure does not rebuild the wrapper.

set(K580_VST3_COMMON_SHA256 "bd22209c331dda6a1bc7eab610a440a581bf24058db16fab9312563893bb80ac")
set(K580_VST3_COMMON_PATCHED_SHA256 "4feb8558697e4eaef3b90458444d64d9abb2b2101084c6914cd811983ff78381")

function(k580_use_patched_vst3_common vst3_target)
    get_target_property(modules_dir juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
    set(relative "juce_audio_processors/format_types/juce_VST3Common.h")
    set(original "${modules_dir}/${relative}")
    set(patched_root "${CMAKE_BINARY_DIR}/patched-juce")
    set(patched "${patched_root}/${relative}")

    if(NOT EXISTS "${original}")
        message(FATAL_ERROR "JUCE's ${relative} is missing (looked in ${modules_dir}).")
    endif()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${original}")

    file(SHA256 "${original}" found_hash)
    if(NOT found_hash STREQUAL K580_VST3_COMMON_SHA256)
        message(FATAL_ERROR
            "${original} is not the JUCE 7.0.5 header the VST3 wrapper patch was written for "
            "(SHA-256 ${found_hash}, expected ${K580_VST3_COMMON_SHA256}). The Debian package has "
            "changed: check whether ClientBufferMapperData::setUpInputChannels still copies a "
            "DynamicChannelMapping per block, then update or drop the patch in "
            "cmake/PatchedJuceHeaders.cmake (see the README's build notes).")
    endif()

    # file(READ) drops the header's CR line ends; file(CONFIGURE) puts them back. @ONLY leaves the
    # text alone: the header has no @NAME@ sequence (the result's hash proves it).
    set(before "            const auto mapping = map[busIndex];\n")
    set(after  "            const auto& mapping = map[busIndex];\n")

    file(READ "${original}" text)
    string(FIND "${text}" "${before}" first)
    string(FIND "${text}" "${before}" last REVERSE)
    if(first EQUAL -1 OR NOT first EQUAL last)
        message(FATAL_ERROR "The VST3 wrapper patch no longer applies to ${original}.")
    endif()
    string(REPLACE "${before}" "${after}" text "${text}")

    file(CONFIGURE OUTPUT "${patched}" CONTENT "${text}" @ONLY NEWLINE_STYLE CRLF)

    file(SHA256 "${patched}" patched_hash)
    if(NOT patched_hash STREQUAL K580_VST3_COMMON_PATCHED_SHA256)
        message(FATAL_ERROR "The patched copy ${patched} is not the expected result "
                            "(SHA-256 ${patched_hash}, expected ${K580_VST3_COMMON_PATCHED_SHA256}).")
    endif()

    target_include_directories(${vst3_target} BEFORE PRIVATE "${patched_root}")
endfunction()
