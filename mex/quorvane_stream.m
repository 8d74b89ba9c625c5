function varargout = quorvane_stream(varargin)
%QUORVANE_STREAM  Run a feedback delay network in blocks, carrying its state.
%   [Y, ysum, state] = quorvane_stream(x, m, b, a, A)
%   [Y, ysum, state] = quorvane_stream(x, m, b, a, A, state)
%
%   Runs the network quorvane runs (help quorvane: the arguments, the
%   outputs, the model) over one block of the signal, starting where the
%   block before it ended. The first five arguments and both outputs mean
%   what they mean for quorvane, with its checks and messages.
%
%     state  (input)  what the call for the block before returned; missing
%                     or empty ([]): silence, as a quorvane call starts.
%     state  (output) the network after the block's last sample, for the
%                     next block's call. Formed only when three outputs are
%                     asked for.
%
%   Blocks. Rendering a signal in blocks of any lengths, each call handed
%   the state the one before returned, gives the same Y and ysum bit for
%   bit as one quorvane call over the whole signal: blocks of 0 or 1
%   samples, blocks shorter than the shortest delay and delays of 0
%   included, on every platform. Memory is one block's and the state's:
%     state = [];
%     for k = 1:blocks
%       x = ...                             % block k of the signal
%       [Y, ysum, state] = quorvane_stream(x, m, b, a, A, state);
%       ...                                 % use or write out Y and ysum
%     end
%
%   The tail. A block of zeros continues the network past its input:
%     [Y, ysum, state] = quorvane_stream(x, m, b, a, A);
%     tail = quorvane_stream(zeros(fs * 2, numel(m)), m, b, a, A, state);
%   gives the 2 s after the input that quorvane leaves out.
%
%   Networks that change. b, a and A may change from one block to the
%   next as long as their sizes stay the same: the new coefficients apply
%   from the block's first sample on, to what is already in the lines.
%   The delays m, the filter lengths Nb and Na and the number of lines L
%   belong to the state: a state is refused for a network that differs in
%   any of them.
%
%   The state is a real double column vector of about
%   L x (max(m) + max(Nb, Na)) elements, exactly
%     8 + L + sum over lines of (m(j) + Nb - 1, or 0 where Nb is 0)
%       + L * (Na - 1)
%   with m truncated as quorvane truncates it (8 bytes each): a header naming its format and the network (L, Nb, Na
%   and the delays) with a check value, then what each line's filter will
%   still read: its last m(j) + Nb - 1 inputs and its last Na - 1 outputs.
%   It is a plain value: save and load keep it (in any format that stores
%   doubles exactly, as MAT files and Octave's binary and text formats
%   do), and it can be sent to parallel workers (parfor, parfeval,
%   Octave's parcellfun) to continue there. Nothing is kept inside the
%   function between calls: two renders never share anything but what
%   their callers hand over. Every state is checked before it is read;
%   a damaged or hand-made one is refused, never read out of bounds.
%
%   Errors, checked in this order (Octave puts "quorvane_stream: " in
%   front):
%     Too many inputs arguments.            more than 6 arguments
%     At least 5 inputs required.           fewer than 5 arguments
%     Too many output arguments.            more than 3 outputs
%   then quorvane's checks on x, m, b, a and A, in its order and with its
%   messages (help quorvane says what each refuses):
%     Input parameter no. 2 must be real.
%     Input signal must have length(m) channels.
%     Absorption filter coefficient matrices must have length(m) rows.
%     Absorption filter coefficient matrices must be real.
%     Feedbackmatrix must be of size length(m) x length(m).
%     Feedbackmatrix must be real.
%     Input parameter no. K must be a full double matrix.   (K = 1 .. 5)
%     Input parameter no. 2 has rows but no columns.
%     Delays must be finite, at least 0 and below 2^31 samples.
%     Absorption filter denominator must have at least one column.
%     Input dimensions must be below 2^31.
%     Signal length, filter lengths and delays are too large.
%                                           also when the state would
%                                           need 2^31 values or more
%   and then the state's:
%     State must be a real double column vector returned by quorvane_stream.
%                                           state is of another class,
%                                           complex, sparse or a row
%     State is damaged or was not made by quorvane_stream.
%                                           its length, header or check
%                                           value is wrong: truncated,
%                                           changed or hand-made
%     State belongs to a network of other delays, filter lengths or number of lines.
%                                           made by a call for a network
%                                           with other m, Nb, Na or L
%
%   Compiled files: one beside each of quorvane's, with its extension
%   (help quorvane names each platform's): quorvane_stream.mexa64,
%   quorvane_stream.mexw64, quorvane_stream.mexw32,
%   quorvane_stream.mexmaci64, quorvane_stream.mexmaci and
%   quorvane_stream.mexmaca64 for MATLAB, and quorvane_stream.oct in the
%   Octave package.
%
%   Example: an impulse response in blocks of 4096 samples, then switched
%   to a second feedback matrix for the rest of its decay.
%     fs = 48000;  m = [1499 2003];
%     b = [0.9; 0.9];  a = [1; 1];
%     A1 = [cos(1) -sin(1); sin(1) cos(1)];  A2 = A1';
%     x = zeros(4096, 2);  x(1, :) = 1;
%     [Y, h, state] = quorvane_stream(x, m, b, a, A1);
%     x(1, :) = 0;
%     for k = 2:24
%       A = A1;  if k > 12, A = A2; end
%       [Y, hk, state] = quorvane_stream(x, m, b, a, A, state);
%       h = [h; hk];
%     end
%     plot((0:numel(h)-1) / fs, h)
%
%   See also quorvane, render_in_blocks.

% Both hosts take a compiled quorvane_stream over this file when it lies
% in the same folder, so what follows runs only where no module was built
% for this platform: it says which file the host looked for.
error('quorvane:noModule', ['No compiled quorvane_stream module matches this ' ...
      'platform: the host looked for quorvane_stream.%s beside this file, in %s. ' ...
      'build_quorvane compiles it with quorvane (help quorvane).'], ...
      mexext, fileparts(mfilename('fullpath')));
end
