function file = build_quorvane(varargin)
%BUILD_QUORVANE  Compile quorvane and quorvane_stream for this platform from their sources.
%   build_quorvane compiles quorvane and quorvane_stream with mex from the
%   sources in the src folder beside this file, into quorvane.<mexext> and
%   quorvane_stream.<mexext> beside this file and their help files, then
%   checks each on a worked example. It is for a platform the download has
%   no modules for: where the shipped modules match, MATLAB uses those and
%   nothing needs building.
%
%   build_quorvane('-v') shows the compiler's commands as they run.
%   file = build_quorvane(...) returns the paths of the compiled modules,
%   in a cell.
%
%   Needs mex set up with GCC or Clang for C++17 (the sources use their
%   target pragmas; Microsoft Visual C++ cannot compile them):
%     MATLAB  mex -setup C++, choosing GCC (Linux), Xcode's Clang (macOS)
%             or MinGW-w64 (Windows, binutils 2.38 or later)
%     Octave  Octave's own mkoctfile (Debian and Ubuntu: liboctave-dev).
%             Octave users normally install the quorvane package instead,
%             which compiles the same sources: pkg install quorvane-VERSION.tar.gz
%
%   Results must be the same bits on every platform, so the compiler is
%   told not to fuse multiply and add (-ffp-contract=off; Clang and arm64
%   GCC fuse by default) and to keep strict IEEE arithmetic
%   (-fno-fast-math), and on 32-bit x86 to compute in SSE2 rather than in
%   the x87 unit's wider registers (-msse2 -mfpmath=sse). Add no flags of
%   your own that change floating-point arithmetic.
%
%   See also quorvane, quorvane_stream, mex.
here = fileparts(mfilename('fullpath'));
src = fullfile(here, 'src');
verbose = any(strcmp(varargin, '-v'));
in_octave = exist('OCTAVE_VERSION', 'builtin') ~= 0;
if ~exist(fullfile(src, 'mex', 'gateway.cpp'), 'file')
  error('quorvane:noSources', 'The sources are missing: %s should hold core and mex.', src);
end

% Every include names its path from src, so that is the one include
% folder; every .cpp under src/core is part of the loop, which each
% function's gateway is compiled with.
functions = {'quorvane', 'gateway.cpp'; 'quorvane_stream', 'stream_gateway.cpp'};
core = cpp_files(fullfile(src, 'core'));
numeric = '-ffp-contract=off -fno-fast-math';
if in_octave
  x86_32 = ~isempty(regexp(computer(), '^i[3-6]86-', 'once'));
else
  x86_32 = any(strcmp(computer(), {'PCWIN', 'GLNX86', 'MACI'}));
end
if x86_32
  numeric = [numeric, ' -msse2 -mfpmath=sse'];
end
% MinGW's GCC cannot align a Windows stack frame beyond what its caller
% gave, so a spilled vector could meet an aligned move on a misaligned
% slot: the assembler makes every aligned vector move an unaligned one.
if ispc()
  numeric = [numeric, ' -Wa,-muse-unaligned-vector-move'];
end
files = cell(1, size(functions, 1));
for f = 1:size(functions, 1)
  name = functions{f, 1};
  sources = [core, {fullfile(src, 'mex', functions{f, 2})}];
  files{f} = compile(name, sources, src, here, numeric, verbose, in_octave);
end

% Each new module must be what its name now calls, and give the values a
% one-line network was worked out by hand to give: the impulse leaves two
% samples late and returns at half strength; in two blocks, the state
% carried, the same.
clear('quorvane', 'quorvane_stream');
rehash();
for f = 1:numel(files)
  found = which(functions{f, 1});
  if ~strcmp(found, files{f})
    error('quorvane:notOnPath', ['Built %s, but %s is %s: put %s in front of ' ...
          'the path.'], files{f}, functions{f, 1}, found, here);
  end
end
y = quorvane([1; 0; 0; 0; 0; 0], 2, 1, 1, 0.5);
[y1, ~, state] = quorvane_stream([1; 0], 2, 1, 1, 0.5);
y2 = quorvane_stream(zeros(4, 1), 2, 1, 1, 0.5, state);
checks = {y, files{1}; [y1; y2], files{2}};
for c = 1:size(checks, 1)
  if ~isequal(checks{c, 1}, [0; 0; 1; 0; 0.5; 0])
    error('quorvane:check', 'Built %s, but it gives %s for a worked example.', ...
          checks{c, 2}, mat2str(checks{c, 1}'));
  end
end
if verbose
  fprintf('\n');            % the compiler's last line may not end
end
fprintf('built %s; a worked example gives the values worked out by hand\n', ...
        strjoin(files, ' and '));
if nargout > 0
  file = files;
end
end

function output = compile(name, sources, src, here, numeric, verbose, in_octave)
% Compiles the module NAME.<mexext> beside this file from SOURCES.
output = fullfile(here, [name '.' mexext]);
if in_octave
  % Octave's mex has no mxCreateDoubleMatrix_700, the creation call the
  % gateway uses; the bridge supplies it. mkoctfile takes its compiler
  % flags from the environment; Octave's own come first, so the numeric
  % flags win over anything in them.
  sources{end + 1} = fullfile(src, 'mex', 'octave', 'create_double_matrix_700.cpp');
  flags = sprintf('%s -std=gnu++17 %s', strtrim(mkoctfile('-p', 'CXXFLAGS')), numeric);
  saved = getenv('CXXFLAGS');
  setenv('CXXFLAGS', flags);
  options = {};
  if verbose
    options = {'-v'};
  end
  try
    mex(options{:}, ['-I' src], '-o', output, sources{:});
  catch err
    setenv('CXXFLAGS', saved);
    rethrow(err);
  end
  setenv('CXXFLAGS', saved);
else
  compiler = mex.getCompilerConfigurations('C++', 'Selected');
  if isempty(compiler)
    error('quorvane:noCompiler', 'No C++ compiler is set up for mex: run mex -setup C++.');
  end
  if ~isempty(strfind(compiler.ShortName, 'MSVC'))
    error('quorvane:compiler', ['mex is set up with %s, which cannot compile these ' ...
          'sources: choose MinGW-w64 with mex -setup C++.'], compiler.Name);
  end
  options = {'-R2017b'};      % separate real and imaginary parts, as the gateway reads them
  if verbose
    options{end + 1} = '-v';
  end
  mex(options{:}, ['-I' src], ['CXXFLAGS=$CXXFLAGS -std=c++17 ' numeric], ...
      '-outdir', here, '-output', name, sources{:});
end
end

function files = cpp_files(folder)
% The .cpp files in folder and every folder below it, in name order.
files = {};
entries = dir(folder);
for k = 1:numel(entries)
  name = entries(k).name;
  if entries(k).isdir
    if ~any(strcmp(name, {'.', '..'}))
      files = [files, cpp_files(fullfile(folder, name))]; %#ok<AGROW>
    end
  elseif numel(name) > 4 && strcmp(name(end - 3:end), '.cpp')
    files{end + 1} = fullfile(folder, name); %#ok<AGROW>
  end
end
end
