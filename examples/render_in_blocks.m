function info = render_in_blocks(in_file, out_file, net, varargin)
%RENDER_IN_BLOCKS  Reverberate a WAV file of any length in blocks, cross-fading the feedback.
%   info = render_in_blocks(in_file, out_file, net) reverberates the audio
%   file in_file with the network net (as design_fdn makes it: m, b, a, A,
%   the input gains and the two output gains) and writes the stereo result,
%   with the network's tail after the input, to out_file as a 32-bit float
%   WAV file. The file is read, rendered and written one block at a time
%   with quorvane_stream, which carries the network from block to block:
%   memory holds one block (and the network's state), whatever the file's
%   length, and the result has the bits of one quorvane call over the
%   whole padded signal.
%
%   render_in_blocks(in_file, out_file, net, A_end) cross-fades the
%   feedback matrix from net.A to A_end, block by block, over the input's
%   length; the tail runs on A_end.
%
%   Options, as name-value pairs after net (or A_end):
%     'block'  samples per block (4096)
%     'tail'   seconds rendered after the input (2)
%
%   info holds frames (samples per channel written), blocks (calls made)
%   and peak (the largest magnitude written).
%
%   The cross-fade switches A once per block, to the mix
%       A_k = (1 - t_k) net.A + t_k A_end,   t_k = block k's first sample / input length,
%   rather than rendering the network with both matrices and fading
%   between the two results: it costs one render, not two, and the sound
%   already in the lines carries over into the changed network, so the
%   reverberation itself changes, smoothly, where two renders faded into
%   each other would be two reverberations heard at once. Between two
%   orthogonal matrices the mix is not orthogonal, but its norm is at most
%   1: the network stays stable throughout and decays a little faster
%   mid-fade.
%
%   The file is written as it is rendered: a WAV header that states the
%   whole length, worked out first, then each block's samples with fwrite
%   (Octave's audiowrite cannot append). A WAV file holds at most 4 GB,
%   about 6 hours of stereo at 48 kHz; longer output is refused.
%
%   Example: a 10 s test signal, its reverberation cross-faded from one
%   random orthogonal feedback matrix to another.
%     fs = 48000;
%     audiowrite('dry.wav', 0.5 * randn(10 * fs, 1) .* (rand(10 * fs, 1) < 0.001), fs);
%     net = design_fdn(fs, 16, [0.02 0.045], 2, 0.6, 1);
%     other = design_fdn(fs, 16, [0.02 0.045], 2, 0.6, 2);
%     info = render_in_blocks('dry.wav', 'wet.wav', net, other.A, 'tail', 3)
%
%   See also quorvane_stream, design_fdn, audioread.
A_end = net.A;
options = varargin;
if mod(numel(options), 2) == 1
  A_end = options{1};
  options = options(2:end);
end
block = 4096;
tail_seconds = 2;
for k = 1:2:numel(options)
  switch options{k}
    case 'block'
      block = options{k + 1};
    case 'tail'
      tail_seconds = options{k + 1};
    otherwise
      error('render_in_blocks:option', 'No option ''%s'': ''block'' or ''tail''.', options{k});
  end
end
L = numel(net.m);
if ~isequal(size(A_end), [L L])
  error('render_in_blocks:A', 'A_end must be %d x %d, as net.A is.', L, L);
end

about = audioinfo(in_file);
fs = about.SampleRate;
frames_in = about.TotalSamples;
frames = frames_in + round(tail_seconds * fs);
channels = 2;
bytes = 4 * channels * frames;
if bytes + 36 >= 2^32
  error('render_in_blocks:tooLong', ...
        '%d frames of stereo is more than a WAV file holds (4 GB).', frames);
end

out = fopen(out_file, 'w', 'ieee-le');
if out < 0
  error('render_in_blocks:write', 'Cannot write %s.', out_file);
end
closer = onCleanup(@() fclose(out));
write_header(out, fs, channels, frames);

state = [];
peak = 0;
blocks = 0;
for first = 1:block:frames
  last = min(first + block - 1, frames);
  % The input's part of this block (none in the tail), its channels
  % mixed to one, spread over the lines by the input gains.
  dry = zeros(last - first + 1, 1);
  if first <= frames_in
    samples = audioread(in_file, [first, min(last, frames_in)]);
    dry(1:size(samples, 1)) = mean(samples, 2);
  end
  x = dry * net.input;
  t = min(1, (first - 1) / max(frames_in, 1));
  A = (1 - t) * net.A + t * A_end;
  [Y, ~, state] = quorvane_stream(x, net.m, net.b, net.a, A, state);
  % The two outputs, summed line by line in order.
  wet = zeros(size(Y, 1), channels);
  for j = 1:L
    wet = wet + Y(:, j) * net.output(j, :);
  end
  fwrite(out, wet', 'float32');
  peak = max(peak, max(abs(wet(:))));
  blocks = blocks + 1;
end
info = struct('frames', frames, 'blocks', blocks, 'peak', peak);
end

function write_header(out, fs, channels, frames)
% A 32-bit float WAV header for the whole file: RIFF, then a format chunk
% (format 3, IEEE float), then the data chunk's header.
data_bytes = 4 * channels * frames;
fwrite(out, 'RIFF', 'char');
fwrite(out, 36 + data_bytes, 'uint32');
fwrite(out, 'WAVEfmt ', 'char');
fwrite(out, [16 0], 'uint16');                  % chunk length (uint32)
fwrite(out, [3 channels], 'uint16');            % format, channels
fwrite(out, [fs, fs * 4 * channels], 'uint32'); % rate, bytes per second
fwrite(out, [4 * channels, 32], 'uint16');      % frame size, bits
fwrite(out, 'data', 'char');
fwrite(out, data_bytes, 'uint32');
end

%!test
%! ## Without a cross-fade, the file holds one quorvane call's output over
%! ## the padded input, whatever the blocks: both mixes to stereo written
%! ## out here as plain sums, rounded to single precision.
%! fs = 8000;
%! rand ("seed", 2);
%! dry = 0.5 * (2 * rand (3001, 2) - 1);
%! in_file = [tempname() ".wav"];
%! out_file = [tempname() ".wav"];
%! audiowrite (in_file, dry, fs, "BitsPerSample", 32);
%! read = audioread (in_file);
%! net = design_fdn (fs, 4, [0.01 0.03], 0.5, 0.2, 1);
%! x = [(read(:, 1) + read(:, 2)) / 2; zeros(0.25 * fs, 1)] * net.input;
%! Y = quorvane (x, net.m, net.b, net.a, net.A);
%! expected = zeros (rows (Y), 2);
%! for j = 1:4
%!   expected += Y(:, j) * net.output(j, :);
%! endfor
%! for block = [4096 1000 77]
%!   info = render_in_blocks (in_file, out_file, net, "block", block, "tail", 0.25);
%!   assert (info.frames, 3001 + 2000);
%!   assert (info.blocks, ceil (5001 / block));
%!   written = audioread (out_file, "native");
%!   assert (class (written), "single");
%!   assert (isequal (typecast (written(:), "uint32"), typecast (single (expected(:)), "uint32")));
%! endfor
%! delete (in_file); delete (out_file);

%!test
%! ## A cross-fade: before it starts the output is the unfaded one; from
%! ## the second block on it differs, and the tail runs on A_end.
%! fs = 8000;
%! in_file = [tempname() ".wav"];
%! out_file = [tempname() ".wav"];
%! audiowrite (in_file, [1; zeros(1999, 1)], fs);
%! net = design_fdn (fs, 4, [0.01 0.03], 0.5, 0.2, 1);
%! other = design_fdn (fs, 4, [0.01 0.03], 0.5, 0.2, 2);
%! render_in_blocks (in_file, out_file, net, "block", 500, "tail", 0.1);
%! plain = audioread (out_file, "native");
%! render_in_blocks (in_file, out_file, net, other.A, "block", 500, "tail", 0.1);
%! faded = audioread (out_file, "native");
%! assert (size (faded), [2800 2]);
%! assert (isequal (faded(1:500, :), plain(1:500, :)));
%! assert (! isequal (faded(501:end, :), plain(501:end, :)));
%! delete (in_file); delete (out_file);

%!error <No option 'blocks'> render_in_blocks ("in.wav", "out.wav", design_fdn (8000, 2, [0.01 0.02], 1, 0.5, 1), "blocks", 3)
