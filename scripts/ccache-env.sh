# Sourced by the build scripts: lets the compiler cache serve any clone of the
# tree (paths below the clone are hashed relative to it) and precompiled headers.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"
export CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"
